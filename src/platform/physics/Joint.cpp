/*
 * Adds a joint to the running world on enable and removes it on disable; the destructor removes
 * one that still has a proxy.
 */
#include "platform/physics/Joint.h"

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Fields.h"

namespace quor {

Joint::Joint() = default;

Joint::~Joint() {
  if (proxy_) {
    if (auto* w = detail::RunningWorld()) w->RemoveJoint(*this);
  }
}

// A proxy may exist without a constraint, and such a joint holds nothing.
bool Joint::IsHolding() const { return proxy_ && proxy_->constraint; }

void Joint::Fields(FieldVisitor& f) {
  Component::Fields(f);
  f("ConnectedBody", ConnectedBody);
  f("Anchor", Anchor);
}

void Joint::OnEnable() {
  if (auto* w = detail::RunningWorld()) w->AddJoint(*this);
}

void Joint::OnDisable() {
  if (auto* w = detail::RunningWorld()) w->RemoveJoint(*this);
}

}  // namespace quor
