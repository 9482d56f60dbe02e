/*
 * Names the object on the other side of a contact, the body's before the collider's, and gathers
 * points in a fixed array.
 */
#include "platform/physics/Contact.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Object.h"

namespace quor {

Object* Contact::OtherObject() const {
  if (OtherBody) return &OtherBody->GetObject();
  return OtherCollider ? &OtherCollider->GetObject() : nullptr;
}

void Contact::AddPoint(const ContactPoint& p) {
  // Nothing is sorted here, so the deepest points must be added first.
  if (pointCount_ < MaxPoints) points_[pointCount_++] = p;
}

}  // namespace quor
