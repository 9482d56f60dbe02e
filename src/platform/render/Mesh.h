#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/Bounds.h"
#include "platform/render/ResourceId.h"

namespace quor {

// Triangle mesh data on the CPU side. Renderers and mesh colliders keep their own copies
// (GPU buffers, collision shapes) and rebuild them when Version changes, so code that
// writes the arrays (terrain) calls MarkChanged once it is done.
class Mesh {
 public:
  std::string Name;
  std::vector<glm::vec3> Vertices;
  std::vector<glm::vec3> Normals;   // empty or one per vertex
  std::vector<glm::vec4> Colors;    // empty or one per vertex
  std::vector<glm::vec2> Uvs;       // empty or one per vertex
  std::vector<uint32_t> Indices;    // three per triangle
  // Skinning: up to four bones per vertex (indices into the renderer's bones, stored as
  // floats) and their weights, heaviest first; and each bone's bind pose, which takes mesh
  // space into that bone's space as the mesh was modelled.
  std::vector<glm::vec4> BoneIndices;
  std::vector<glm::vec4> BoneWeights;
  std::vector<glm::mat4> BindPoses;

  void Clear();
  // Smooth normals from the triangles.
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& GetBounds() const { return bounds_; }
  void SetBounds(const Bounds& b) { bounds_ = b; }
  size_t TriangleCount() const { return Indices.size() / 3; }
  bool Skinned() const { return !BindPoses.empty() && BoneIndices.size() == Vertices.size(); }
  // The bone with the heaviest weight on vertex v (its first), -1 on an unskinned mesh.
  int DominantBone(size_t v) const { return v < BoneIndices.size() ? static_cast<int>(BoneIndices[v].x) : -1; }

  // Versions are unique across all meshes, so a mesh assigned from another one also
  // reads as changed.
  void MarkChanged() { version_ = ResourceId::Next(); }
  uint64_t Version() const { return version_; }
  // Names this mesh's GPU copy.
  uint64_t Id() const { return id_.Value(); }

 private:
  Bounds bounds_;
  uint64_t version_ = ResourceId::Next();
  ResourceId id_;
};

}  // namespace quor
