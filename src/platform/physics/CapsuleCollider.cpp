/*
 * Keeps a capsule's centre, radius, height and axis and hands them unscaled to the base class as a
 * ColliderShape. Each setter stores its value before it calls ShapeChanged, so a Shape() call made
 * from there sees the new one.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace quor {

QUOR_COMPONENT(CapsuleCollider);

void CapsuleCollider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  direction_ = direction;
  ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape s;
  s.ShapeKind = ColliderShape::Kind::Capsule;
  s.Center = center_;
  s.Radius = radius_;
  s.Height = height_;
  // Passed on as stored, with no range check; Collider::GetBounds clamps it to 0..2 before using
  // it as an index.
  s.Direction = direction_;
  return s;
}

void CapsuleCollider::Fields(FieldVisitor& f) {
  Collider::Fields(f);
  f("Center", center_);
  f("Radius", radius_);
  f("Height", height_);
  f("Direction", direction_);
}

}  // namespace quor
