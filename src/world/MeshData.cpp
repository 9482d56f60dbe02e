#include "world/MeshData.h"

#include <unordered_map>

#include "world/VertexSmoothingPair.h"

namespace {

// The weld's tables, reused by every weld on the same thread (at most one mesh is welded
// at a time per thread, and the job thread runs one job at a time).
struct WeldTables {
  std::unordered_map<VertexSmoothingPair, int, VertexSmoothingPair::Hash> vertexMappings;
  std::vector<int> indexMappings = std::vector<int>(1);
};

WeldTables& Tables() {
  thread_local WeldTables tables;
  return tables;
}

}  // namespace

MeshData::MeshData() {
  vertices.reserve(12000);
  indices.reserve(12000);
  smoothingGroups.reserve(4000);
}

void MeshData::AddTriangle(int smoothingGroup, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  indices.push_back(currentIndex);
  indices.push_back(currentIndex + 1);
  indices.push_back(currentIndex + 2);
  smoothingGroups.push_back(smoothingGroup);
  currentIndex += 3;
}

void MeshData::Clear() {
  currentIndex = 0;
  vertices.clear();
  indices.clear();
  smoothingGroups.clear();
}

void MeshData::MergeVertices() {
  auto& [vertexMappings, indexMappings] = Tables();
  vertexMappings.clear();
  if (indexMappings.size() < vertices.size()) indexMappings.resize(vertices.size());
  for (size_t k = 0; k < vertices.size(); ++k) {
    const VertexSmoothingPair key{vertices[k], smoothingGroups[k / 3]};
    const auto [it, inserted] = vertexMappings.try_emplace(key, static_cast<int>(k));
    indexMappings[k] = it->second;
  }
  for (int& index : indices) index = indexMappings[static_cast<size_t>(index)];
}
