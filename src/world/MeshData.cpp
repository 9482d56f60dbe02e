#include "world/MeshData.h"

#include <algorithm>
#include <cstdint>

#include "world/VertexSmoothingPair.h"

namespace {

// The weld's table, reused by every weld on the same thread (at most one mesh is welded at a
// time per thread, and the job thread runs one job at a time): open addressing over vertex
// indices, a slot counting as empty unless it carries the current weld's mark.
struct WeldTable {
  struct Slot {
    uint32_t mark = 0;
    int vertex = 0;
  };
  std::vector<Slot> slots;
  uint32_t mark = 0;
  std::vector<int> indexMappings;
};

WeldTable& Table() {
  thread_local WeldTable table;
  return table;
}

}  // namespace

void MeshData::Reserve() {
  if (vertices.capacity() >= 12000) return;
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
  WeldTable& table = Table();
  size_t size = 64;
  while (size < 2 * vertices.size()) size *= 2;
  if (table.slots.size() < size || ++table.mark == 0) {
    table.slots.assign(std::max(size, table.slots.size()), {});
    table.mark = 1;
  }
  // A power of two at least twice the vertices, so probes stay short.
  const size_t mask = table.slots.size() - 1;
  if (table.indexMappings.size() < vertices.size()) table.indexMappings.resize(vertices.size());
  const VertexSmoothingPair::Hash hash;
  for (size_t k = 0; k < vertices.size(); ++k) {
    const VertexSmoothingPair key{vertices[k], smoothingGroups[k / 3]};
    for (size_t at = hash(key) & mask;; at = (at + 1) & mask) {
      WeldTable::Slot& slot = table.slots[at];
      if (slot.mark != table.mark) {
        slot = {table.mark, static_cast<int>(k)};
        table.indexMappings[k] = static_cast<int>(k);
        break;
      }
      const auto first = static_cast<size_t>(slot.vertex);
      if (VertexSmoothingPair{vertices[first], smoothingGroups[first / 3]} == key) {
        table.indexMappings[k] = slot.vertex;
        break;
      }
    }
  }
  for (int& index : indices) index = table.indexMappings[static_cast<size_t>(index)];
}
