/*
 * Ties a collider's life to the running physics world and computes its world bounds. Enabling adds
 * it and disabling removes it, while later changes go through ShapeChanged. The bounds need no
 * world: they come from Shape() and the transform alone.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/physics/CollisionMesh.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

namespace quor {
namespace {

// The box around a box of half size `half` centred at `center`, turned by `r`.
Bounds TurnedBox(const glm::vec3& center, const glm::vec3& half, const glm::quat& r) {
  const glm::mat3 m = glm::mat3_cast(r);
  glm::vec3 extents(0.0f);
  // Each column of the matrix is a box axis in world space, so its absolute values spread that
  // half size over x, y and z: half (2, 1, 0) turned 90 degrees about z gives (1, 2, 0).
  for (int i = 0; i < 3; ++i) extents += glm::abs(m[i]) * half[i];
  return Bounds(center, extents * 2.0f);
}

}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
  // A proxy left at this point means the world still knows this collider, so it is removed before
  // its memory goes.
  if (proxy_) {
    if (auto* w = detail::RunningWorld()) w->RemoveCollider(*this);
  }
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetMaterial(std::shared_ptr<PhysicMaterial> material) {
  material_ = std::move(material);
  ShapeChanged();
}

RigidBody* Collider::AttachedRigidBody() const {
  return proxy_ && proxy_->body ? proxy_->body->owner : nullptr;
}

void Collider::ShapeChanged() {
  // Without a proxy there is nothing to update; OnEnable hands the collider over with the values
  // it has by then.
  if (auto* w = detail::RunningWorld(); w && proxy_) w->ColliderChanged(*this);
}

void Collider::Fields(FieldVisitor& f) {
  Component::Fields(f);
  f("IsTrigger", isTrigger_);
  f("Material", material_);
}

void Collider::OnEnable() {
  if (auto* w = detail::RunningWorld()) w->AddCollider(*this);
}

void Collider::OnDisable() {
  if (auto* w = detail::RunningWorld()) w->RemoveCollider(*this);
}

Bounds Collider::GetBounds() const {
  const ColliderShape s = Shape();
  const Transform& t = GetTransform();
  const glm::vec3 scale = t.LossyScale();
  const glm::vec3 a = glm::abs(scale);
  const glm::quat r = t.Rotation();
  const glm::vec3 center = t.Position() + r * (scale * s.Center);
  switch (s.ShapeKind) {
    case ColliderShape::Kind::Box: return TurnedBox(center, glm::abs(s.Size) * a * 0.5f, r);
    case ColliderShape::Kind::Sphere: {
      // A sphere stays a sphere under uneven scale, so the largest axis sets its radius.
      const float radius = s.Radius * std::max({a.x, a.y, a.z});
      return Bounds(center, glm::vec3(radius * 2.0f));
    }
    case ColliderShape::Kind::Capsule: {
      const int d = std::clamp(s.Direction, 0, 2);
      const float radius = s.Radius * std::max(a[(d + 1) % 3], a[(d + 2) % 3]);
      // Height includes the round ends, so the radius comes off each half. Radius 0.5, height 2,
      // direction 1 and scale (1, 3, 2) give radius 1 and half 3 - 1 = 2. A capsule shorter than
      // its ends becomes a sphere.
      const float half = std::max(0.0f, s.Height * a[d] * 0.5f - radius);
      glm::vec3 axis(0.0f);
      axis[d] = half;
      const glm::vec3 tip = r * axis;
      return Bounds(center, (glm::abs(tip) + glm::vec3(radius)) * 2.0f);
    }
    case ColliderShape::Kind::Mesh: {
      if (s.Tree) {
        const Bounds& local = s.Tree->LocalBounds();
        // LocalBounds is taken before the tree's own scale, so the object's scale is applied just
        // once here.
        return TurnedBox(t.Position() + r * (scale * local.Center), glm::abs(scale * local.Extents), r);
      }
      if (!s.MeshData || s.MeshData->Vertices.empty()) return Bounds(t.Position(), glm::vec3(0.0f));
      Bounds b;
      bool first = true;
      for (const glm::vec3& v : s.MeshData->Vertices) {
        const glm::vec3 w = t.Position() + r * (scale * v);
        // The first vertex replaces the default box, which would otherwise count as part of the
        // mesh.
        if (first) b = Bounds(w, glm::vec3(0.0f));
        else b.Encapsulate(w);
        first = false;
      }
      return b;
    }
    case ColliderShape::Kind::None: break;
  }
  return Bounds(center, glm::vec3(0.0f));
}

}  // namespace quor
