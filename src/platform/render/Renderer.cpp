/*
 * Keeps the list of enabled renderers that cameras draw from, and works out each one's visibility,
 * own material and world box. IsVisible trusts a mark from the current pass and otherwise asks the
 * render module, which may judge the renderer on the spot.
 */
#include "platform/render/Renderer.h"

#include "platform/render/EnabledList.h"
#include "platform/engine/Engine.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

namespace quor {

using Renderers = EnabledList<Renderer>;

void Renderer::Fields(FieldVisitor& f) {
  Component::Fields(f);
  f("Material", SharedMaterial);
}

void Renderer::OnEnable() {
  Renderers::Add(this);
}

void Renderer::OnDisable() {
  Renderers::Remove(this);
}

const std::vector<Renderer*>& Renderer::AllEnabled() { return Renderers::All(); }

uint64_t Renderer::EnabledRevision() { return Renderers::Revision(); }

bool Renderer::IsVisible() const {
  if (visiblePass_ == pass_) return true;
  if (!Engine::Exists()) return false;
  RenderModule* module = Engine::Current().Module<RenderModule>();
  return module && module->JudgeLate(const_cast<Renderer&>(*this));
}

std::shared_ptr<Material> Renderer::GetMaterial() {
  if (!SharedMaterial) return nullptr;
  // Comparing with own_ means that a material assigned later is copied afresh at the next call.
  if (SharedMaterial != own_) {
    own_ = std::make_shared<Material>(*SharedMaterial);
    own_->Name = SharedMaterial->Name + " (Instance)";
    SharedMaterial = own_;
  }
  return own_;
}

glm::mat4 Renderer::DrawMatrix() const { return GetTransform().LocalToWorldMatrix(); }

Bounds Renderer::WorldBounds() const {
  const Mesh* mesh = DrawnMesh();
  if (!mesh) return Bounds(GetTransform().Position(), glm::vec3(0.0f));
  const Bounds& local = mesh->GetBounds();
  // Most renderers stand still between frames and every camera asks: keep the last answer.
  const uint64_t stamp = GetTransform().ChangeStamp();
  // The local box is compared too, since a mesh can change its box while its address and the
  // transform stay the same.
  if (boundsMesh_ == mesh && boundsStamp_ == stamp && localBounds_ == local) return worldBounds_;
  // The box around the transformed box: each world axis takes the absolute sum of the matrix row.
  const glm::mat4 m = DrawMatrix();
  const glm::vec3 center = glm::vec3(m * glm::vec4(local.Center, 1.0f));
  glm::vec3 extents(0.0f);
  // Absolute values keep a rotation or mirroring from shrinking the box: a row (0, -2, 0) with
  // local extents (1, 3, 1) gives 6. The translation affects only the centre.
  for (int axis = 0; axis < 3; ++axis) {
    for (int k = 0; k < 3; ++k) extents[axis] += std::abs(m[k][axis]) * local.Extents[k];
  }
  worldBounds_ = Bounds(center, extents * 2.0f);
  localBounds_ = local;
  boundsMesh_ = mesh;
  boundsStamp_ = stamp;
  return worldBounds_;
}

}  // namespace quor
