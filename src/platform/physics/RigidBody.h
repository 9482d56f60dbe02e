#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"

namespace quor {

namespace detail {
struct BodyProxy;
class PhysicsWorld;
}  // namespace detail

// How AddForce reads its vector: a force (mass units per second squared), an acceleration
// that ignores the mass, an impulse, or a velocity change that ignores the mass.
enum class ForceMode { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

// Axes a body may not move along or turn about (bit flags).
enum class RigidBodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
  return static_cast<RigidBodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidBodyConstraints set, RigidBodyConstraints flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

// A simulated body: the colliders on its object and below it move with it. In every physics
// step its velocity becomes (v + a·Δt)·max(0, 1 − Drag·Δt), a being gravity (when used) plus
// the accelerations and forces added since the last step; the contact solve and the motion
// follow. A kinematic body is moved only by its transform. Writing the transform of any body
// moves it there at once, keeping its velocity.
class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  float Mass() const { return mass_; }
  void SetMass(float mass);
  // Linear drag per second.
  float Drag() const { return drag_; }
  void SetDrag(float drag) { drag_ = drag; }
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag) { angularDrag_ = drag; }
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use) { useGravity_ = use; }
  bool IsKinematic() const { return isKinematic_; }
  // Cheap when unchanged.
  void SetIsKinematic(bool kinematic);
  RigidBodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(RigidBodyConstraints constraints);
  bool DetectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool detect);

  // Writes wake the body and leave the frozen axes at zero.
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  // Radians per second about the world axes.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& velocity);

  // Forces act in the next physics step only; they wake the body.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // Also turns the body about its centre of mass.
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  // Places the body (and its object) at once; its velocity is kept.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // In the object's frame (rotated with it, in world units); found from the colliders
  // unless set.
  glm::vec3 CenterOfMass() const;
  void SetCenterOfMass(const glm::vec3& local);
  void ResetCenterOfMass();
  glm::vec3 WorldCenterOfMass() const;

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::PhysicsWorld;
  glm::vec3 LinearMask() const;
  glm::vec3 AngularMask() const;
  void ClearForces();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool detectCollisions_ = true;
  RigidBodyConstraints constraints_ = RigidBodyConstraints::None;
  std::optional<glm::vec3> centerOfMass_;

  // Kept while the body is not simulated.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};

  // Gathered until the next physics step, all in world space.
  glm::vec3 acceleration_{0.0f};
  glm::vec3 velocityChange_{0.0f};
  glm::vec3 torque_{0.0f};             // needs the inertia
  glm::vec3 angularAcceleration_{0.0f};
  glm::vec3 angularImpulse_{0.0f};     // needs the inertia
  glm::vec3 angularVelocityChange_{0.0f};

  detail::BodyProxy* proxy_ = nullptr;
};

}  // namespace quor
