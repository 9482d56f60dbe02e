/*
 * Poses a mesh by its bones for drawing, for bounds and for finding single vertices on the CPU.
 * SkinMatrices builds a world matrix per bone from the current transforms, DrawnMesh picks the
 * mesh whose weights suit the quality setting, and WorldBounds and SkinnedVertex combine the two.
 * The matrices and the one-bone mesh sit in mutable members, so these const methods write to the
 * object.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

namespace quor {

QUOR_COMPONENT(SkinnedMeshRenderer);

void SkinnedMeshRenderer::Fields(FieldVisitor& f) {
  Renderer::Fields(f);
  f("Mesh", SharedMesh);
  f("Bones", Bones);
  f("Quality", Quality);
  f("UpdateWhenOffscreen", UpdateWhenOffscreen);
}

void SkinnedMeshRenderer::OnWake() {
  Renderer::OnWake();
  // A mismatch is only reported; SkinMatrices then works with the shorter of the two lists.
  if (SharedMesh && SharedMesh->Skinned() && SharedMesh->BindPoses.size() != Bones.size()) {
    Log::Error("Skinned mesh of " + GetObject().Name() + " has " + std::to_string(SharedMesh->BindPoses.size()) +
               " bind poses for " + std::to_string(Bones.size()) + " bones");
  }
}

std::span<const glm::mat4> SkinnedMeshRenderer::SkinMatrices() const {
  if (!SharedMesh || !SharedMesh->Skinned()) return {};
  const size_t n = std::min(Bones.size(), SharedMesh->BindPoses.size());
  skin_.resize(n);
  // A bone that is gone leaves its vertices where the renderer stands.
  const glm::mat4 fallback = GetTransform().LocalToWorldMatrix();
  for (size_t i = 0; i < n; ++i) {
    // The bind pose applies first, taking a vertex from mesh space to the bone's own, and the bone
    // then takes it to the world. The result needs no object matrix after it.
    skin_[i] = Bones[i] ? Bones[i]->GetTransform().LocalToWorldMatrix() * SharedMesh->BindPoses[i] : fallback;
  }
  // The span points into skin_, so the next call overwrites what an earlier caller still holds.
  return skin_;
}

const Mesh* SkinnedMeshRenderer::SingleBoneMesh() const {
  // The copy is reused until the source mesh's version changes.
  if (singleBone_ && singleBoneOf_ == SharedMesh->Version()) return singleBone_.get();
  singleBone_ = std::make_shared<Mesh>(*SharedMesh);
  for (glm::vec4& w : singleBone_->BoneWeights) w = {1.0f, 0.0f, 0.0f, 0.0f};
  singleBone_->MarkChanged();
  singleBoneOf_ = SharedMesh->Version();
  return singleBone_.get();
}

const Mesh* SkinnedMeshRenderer::DrawnMesh() const {
  if (!SharedMesh) return nullptr;
  if (Quality == 1 && SharedMesh->Skinned()) return SingleBoneMesh();
  return SharedMesh.get();
}

glm::vec3 SkinnedMeshRenderer::SkinnedVertex(size_t v) const {
  const Mesh* mesh = DrawnMesh();
  if (!mesh || v >= mesh->Vertices.size()) return GetTransform().Position();
  const std::span<const glm::mat4> skin = SkinMatrices();
  if (skin.empty()) return GetTransform().TransformPoint(mesh->Vertices[v]);
  glm::mat4 m(0.0f);
  for (int k = 0; k < 4; ++k) {
    // Indices are stored as floats; adding a half before truncating turns 2.9999 into 3.
    const int bone = static_cast<int>(mesh->BoneIndices[v][k] + 0.5f);
    const float w = mesh->BoneWeights[v][k];
    if (w > 0.0f && bone < static_cast<int>(skin.size())) m += skin[bone] * w;
  }
  return glm::vec3(m * glm::vec4(mesh->Vertices[v], 1.0f));
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
  const Mesh* mesh = DrawnMesh();
  const std::span<const glm::mat4> skin = SkinMatrices();
  if (!mesh || skin.empty()) return Renderer::WorldBounds();
  // Each bone carries the whole mesh box: loose, but it never misses a vertex.
  const Bounds& local = mesh->GetBounds();
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (const glm::mat4& m : skin) {
    for (int corner = 0; corner < 8; ++corner) {
      // The three bits of corner pick the signs: 5 is binary 101 and gives (1, -1, 1).
      const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
      const glm::vec3 p = glm::vec3(m * glm::vec4(local.Center + sign * local.Extents, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  return Bounds((lo + hi) * 0.5f, hi - lo);
}

}  // namespace quor
