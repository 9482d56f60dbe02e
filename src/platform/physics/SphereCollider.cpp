/*
 * A sphere collision shape: the setters store a value and then call ShapeChanged, and Shape copies
 * the current values into a new ColliderShape.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace quor {

QUOR_COMPONENT(SphereCollider);

void SphereCollider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
  ColliderShape s;
  s.ShapeKind = ColliderShape::Kind::Sphere;
  s.Center = center_;
  s.Radius = radius_;
  return s;
}

void SphereCollider::Fields(FieldVisitor& f) {
  // The base class's fields are visited first, then the sphere's own.
  Collider::Fields(f);
  f("Center", center_);
  f("Radius", radius_);
}

}  // namespace quor
