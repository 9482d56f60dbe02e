#pragma once

#include <vector>

#include <glm/glm.hpp>

// Triangles collected for one mesh: three fresh vertices per triangle and one smoothing
// group per triangle, welded afterwards by MergeVertices. Buffers keep their capacity
// across Clear, so a chunk's buffers are allocated once.
class MeshData {
 public:
  // Room for a chunk's triangles, made by the first Reserve: on the thread that meshes, not
  // where the chunks are made (a view's pool of chunks is made in one frame).
  void Reserve();

  void AddTriangle(int smoothingGroup, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
  void Clear();
  // Points every index at the first vertex with the same position and group; the vertex
  // list keeps its duplicates. Normals then come out smooth within a group, creased between.
  void MergeVertices();

  int currentIndex = 0;
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  std::vector<int> smoothingGroups;
};
