#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Ref.h"

namespace quor {

// Draws a mesh bent by bones: each vertex follows up to four bone transforms by its
// weights, through the bones' bind poses (skinned on the GPU). The bones are objects of the
// scene, listed in the order the mesh's bone indices count them; Quality 1 makes every
// vertex follow its heaviest bone alone.
class SkinnedMeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> SharedMesh;
  std::vector<Ref<Object>> Bones;
  // Bones per vertex: 0 or 4 all, 1 the heaviest only.
  int Quality = 0;
  // Kept for data; bounds follow the bones in every frame either way.
  bool UpdateWhenOffscreen = false;

  void Fields(FieldVisitor& f) override;
  void OnWake() override;

  const Mesh* DrawnMesh() const override;
  glm::mat4 DrawMatrix() const override { return glm::mat4(1.0f); }
  Bounds WorldBounds() const override;
  std::span<const glm::mat4> SkinMatrices() const override;
  // Where vertex v of the mesh stands in the world now.
  glm::vec3 SkinnedVertex(size_t v) const;

 private:
  // The mesh with every vertex on its heaviest bone (Quality 1).
  const Mesh* SingleBoneMesh() const;

  mutable std::vector<glm::mat4> skin_;
  mutable std::shared_ptr<Mesh> singleBone_;
  mutable uint64_t singleBoneOf_ = 0;
};

}  // namespace quor
