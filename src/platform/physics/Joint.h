#pragma once

#include <glm/glm.hpp>

#include "platform/physics/RigidBody.h"
#include "platform/scene/Ref.h"

namespace quor {

namespace detail {
struct JointProxy;
class PhysicsWorld;
}  // namespace detail

// Ties the RigidBody of its object to ConnectedBody, or to the world when that is none, in
// the relative placement they have when the joint starts. Destroying or disabling it frees them.
class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  Ref<RigidBody> ConnectedBody;
  // The pivot, in the object's local space.
  glm::vec3 Anchor{0.0f};

  // Whether the joint holds its bodies now (both simulated).
  bool IsHolding() const;

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::PhysicsWorld;
  detail::JointProxy* proxy_ = nullptr;
};

}  // namespace quor
