/*
 * Empties a mesh's geometry and derives normals and bounds from its arrays; of these operations
 * only Clear also marks the mesh changed.
 */
#include "platform/render/Mesh.h"

namespace quor {

void Mesh::Clear() {
  Vertices.clear();
  Normals.clear();
  Colors.clear();
  Uvs.clear();
  Indices.clear();
  bounds_ = {};
  MarkChanged();
}

void Mesh::RecalculateNormals() {
  Normals.assign(Vertices.size(), glm::vec3(0.0f));
  // Leftover indices short of a full triangle are ignored, as are triangles naming a vertex out of
  // range.
  for (size_t i = 0; i + 2 < Indices.size(); i += 3) {
    const uint32_t a = Indices[i], b = Indices[i + 1], c = Indices[i + 2];
    if (a >= Vertices.size() || b >= Vertices.size() || c >= Vertices.size()) continue;
    // Area-weighted: the cross product's length is twice the triangle's area.
    const glm::vec3 n = glm::cross(Vertices[b] - Vertices[a], Vertices[c] - Vertices[a]);
    Normals[a] += n;
    Normals[b] += n;
    Normals[c] += n;
  }
  for (auto& n : Normals) {
    const float l = glm::length(n);
    // A zero sum, as on a vertex no triangle uses, becomes straight up instead of dividing by
    // zero.
    n = l > 0.0f ? n / l : glm::vec3(0, 1, 0);
  }
}

void Mesh::RecalculateBounds() {
  if (Vertices.empty()) {
    bounds_ = {};
    return;
  }
  glm::vec3 lo = Vertices[0], hi = Vertices[0];
  for (auto& v : Vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

}  // namespace quor
