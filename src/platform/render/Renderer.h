#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialProperties.h"
#include "platform/scene/Component.h"

namespace quor {

class Mesh;

// Something cameras draw: a mesh with a material. The material is shared with every
// renderer that names it until GetMaterial makes this renderer its own copy; a property
// block overrides values for this renderer alone without copying anything.
class Renderer : public Component {
 public:
  std::shared_ptr<Material> SharedMaterial;

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;

  // This renderer's own copy of its material, made on first use (it becomes the shared
  // material); none without a material.
  std::shared_ptr<Material> GetMaterial();

  // The block is copied; an empty block removes the overrides.
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
  bool HasPropertyBlock() const { return !block_.Empty(); }
  const MaterialProperties* PropertyBlock() const { return block_.Empty() ? nullptr : &block_; }

  // What is drawn; none draws nothing.
  virtual const Mesh* DrawnMesh() const = 0;
  // The drawn mesh's box in world space (kept until the transform or the mesh's box changes).
  virtual Bounds WorldBounds() const;
  // Where the drawn mesh's vertices are taken into the world.
  virtual glm::mat4 DrawMatrix() const;
  // Called before a camera that draws pixels draws this renderer (camera-facing geometry).
  virtual void PrepareDraw(const glm::vec3& /*cameraRight*/, const glm::vec3& /*cameraUp*/) {}
  // The matrices of a skinned mesh's bones for the draw; none for a rigid mesh.
  virtual std::span<const glm::mat4> SkinMatrices() const { return {}; }
  // Drawn by a camera in the last frame's render, or by a camera rendered on demand since.
  bool IsVisible() const;

  // Every enabled renderer of the loaded scenes, in the order they were enabled.
  static const std::vector<Renderer*>& AllEnabled();
  // Grows whenever a renderer is enabled or disabled.
  static uint64_t EnabledRevision();
  // The render module marks what a camera draws, and starts each frame's render.
  void MarkVisible() { visiblePass_ = pass_; }
  static void StartFramePass() { ++pass_; }

 private:
  friend class RenderModule;
  std::shared_ptr<Material> own_;
  MaterialPropertyBlock block_;
  uint64_t visiblePass_ = 0;
  // Headless: the pass and the number of its views this renderer was last judged against.
  uint64_t judgedPass_ = 0;
  size_t judgedViews_ = 0;
  bool watched_ = false;
  // The last world box, with what it was made from.
  mutable Bounds worldBounds_;
  mutable Bounds localBounds_;
  mutable const Mesh* boundsMesh_ = nullptr;
  mutable uint64_t boundsStamp_ = 0;
  inline static uint64_t pass_ = 1;
};

}  // namespace quor
