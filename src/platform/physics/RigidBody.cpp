/*
 * Holds a body's settings, velocity and pending forces, and tells the running physics world when a
 * change alters how the body is simulated. Velocity has two homes: Bullet's body while the proxy
 * is in the world, and the fields here otherwise. Forces never reach Bullet from here; they are
 * summed in world space until ClearForces zeroes them.
 */
#include "platform/physics/RigidBody.h"

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

namespace quor {

QUOR_COMPONENT(RigidBody);

RigidBody::RigidBody() = default;

// A proxy still set means the world keeps a raw pointer back to this body, so the body has to be
// taken out before its memory goes.
RigidBody::~RigidBody() {
  if (proxy_) {
    if (auto* w = detail::RunningWorld()) w->RemoveBody(*this);
  }
}

// Velocities, pending forces and a centre of mass set by hand are not visited.
void RigidBody::Fields(FieldVisitor& f) {
  Component::Fields(f);
  f("Mass", mass_);
  f("Drag", drag_);
  f("AngularDrag", angularDrag_);
  f("UseGravity", useGravity_);
  f("IsKinematic", isKinematic_);
  f("Constraints", constraints_);
  f("DetectCollisions", detectCollisions_);
}

void RigidBody::OnEnable() {
  if (auto* w = detail::RunningWorld()) w->AddBody(*this);
}

void RigidBody::OnDisable() {
  if (auto* w = detail::RunningWorld()) w->RemoveBody(*this);
}

void RigidBody::SetMass(float mass) {
  if (mass == mass_) return;
  mass_ = mass;
  if (auto* w = detail::RunningWorld()) w->BodyChanged(*this);
}

void RigidBody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  if (auto* w = detail::RunningWorld()) w->BodyChanged(*this);
}

void RigidBody::SetConstraints(RigidBodyConstraints constraints) {
  if (constraints == constraints_) return;
  constraints_ = constraints;
  // The masks read constraints_, so the new flags must be stored first. With FreezePositionY, a
  // stored (3, 2, 1) becomes (3, 0, 1).
  velocity_ *= LinearMask();
  angularVelocity_ *= AngularMask();
  if (auto* w = detail::RunningWorld()) w->BodyChanged(*this);
}

void RigidBody::SetDetectCollisions(bool detect) {
  if (detect == detectCollisions_) return;
  detectCollisions_ = detect;
  if (auto* w = detail::RunningWorld()) w->BodyChanged(*this);
}

glm::vec3 RigidBody::LinearMask() const {
  using C = RigidBodyConstraints;
  // Combined flags work too: FreezePosition is 14 = 2 + 4 + 8, so all three factors become 0.
  return {HasConstraint(constraints_, C::FreezePositionX) ? 0.0f : 1.0f,
          HasConstraint(constraints_, C::FreezePositionY) ? 0.0f : 1.0f,
          HasConstraint(constraints_, C::FreezePositionZ) ? 0.0f : 1.0f};
}

glm::vec3 RigidBody::AngularMask() const {
  using C = RigidBodyConstraints;
  return {HasConstraint(constraints_, C::FreezeRotationX) ? 0.0f : 1.0f,
          HasConstraint(constraints_, C::FreezeRotationY) ? 0.0f : 1.0f,
          HasConstraint(constraints_, C::FreezeRotationZ) ? 0.0f : 1.0f};
}

glm::vec3 RigidBody::Velocity() const {
  if (proxy_ && proxy_->inWorld) return detail::ToGlm(proxy_->rb->getLinearVelocity());
  return velocity_;
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
  // The masked value is stored even when the body is out of the world, so it isn't lost.
  velocity_ = velocity * LinearMask();
  if (!proxy_ || !proxy_->inWorld) return;
  proxy_->rb->setLinearVelocity(detail::ToBt(velocity_));
  // Bullet does not wake a sleeping body when its velocity is set.
  WakeUp();
}

glm::vec3 RigidBody::AngularVelocity() const {
  if (proxy_ && proxy_->inWorld) return detail::ToGlm(proxy_->rb->getAngularVelocity());
  return angularVelocity_;
}

void RigidBody::SetAngularVelocity(const glm::vec3& velocity) {
  angularVelocity_ = velocity * AngularMask();
  if (!proxy_ || !proxy_->inWorld) return;
  proxy_->rb->setAngularVelocity(detail::ToBt(angularVelocity_));
  WakeUp();
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  // The floor keeps the division finite for a zero or negative mass. With mass 2, a Force of 10
  // adds 5 to the acceleration.
  const float inverseMass = 1.0f / std::max(mass_, 1e-7f);
  switch (mode) {
    case ForceMode::Force: acceleration_ += force * inverseMass; break;
    case ForceMode::Acceleration: acceleration_ += force; break;
    case ForceMode::Impulse: velocityChange_ += force * inverseMass; break;
    case ForceMode::VelocityChange: velocityChange_ += force; break;
  }
  WakeUp();
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
  AddForce(force, mode);
  // Lever arm cross force: (0, 2, 0) applied at (1, 0, 0) from the centre gives a torque of (0, 0,
  // 2). Position is in world space.
  AddTorque(glm::cross(position - WorldCenterOfMass(), force), mode);
}

// Unlike AddForce, nothing is divided here: torques and angular impulses need the inertia, so they
// are summed apart from the modes that bypass it.
void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    case ForceMode::Acceleration: angularAcceleration_ += torque; break;
    case ForceMode::Impulse: angularImpulse_ += torque; break;
    case ForceMode::VelocityChange: angularVelocityChange_ += torque; break;
  }
  WakeUp();
}

void RigidBody::ClearForces() {
  acceleration_ = velocityChange_ = torque_ = angularAcceleration_ = angularImpulse_ = angularVelocityChange_ =
      glm::vec3(0.0f);
}

glm::vec3 RigidBody::Position() const { return GetTransform().Position(); }
glm::quat RigidBody::Rotation() const { return GetTransform().Rotation(); }

void RigidBody::MovePosition(const glm::vec3& position) { GetTransform().SetPosition(position); }
void RigidBody::MoveRotation(const glm::quat& rotation) { GetTransform().SetRotation(rotation); }

bool RigidBody::IsSleeping() const {
  return proxy_ && proxy_->inWorld && !isKinematic_ && !proxy_->rb->isActive();
}

void RigidBody::Sleep() {
  if (!proxy_ || !proxy_->inWorld || isKinematic_) return;
  // Zeroed first, so the body does not resume its old motion when woken.
  proxy_->rb->setLinearVelocity(btVector3(0, 0, 0));
  proxy_->rb->setAngularVelocity(btVector3(0, 0, 0));
  proxy_->rb->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  // Passing true overrides Bullet's own refusal to activate kinematic objects, hence the check
  // here.
  if (proxy_ && proxy_->inWorld && !isKinematic_) proxy_->rb->activate(true);
}

// A centre set by hand wins, then the one kept in the proxy, then the object's origin.
glm::vec3 RigidBody::CenterOfMass() const {
  if (centerOfMass_) return *centerOfMass_;
  return proxy_ ? proxy_->centerOfMass : glm::vec3(0.0f);
}

void RigidBody::SetCenterOfMass(const glm::vec3& local) {
  centerOfMass_ = local;
  if (auto* w = detail::RunningWorld()) w->BodyChanged(*this);
}

void RigidBody::ResetCenterOfMass() {
  centerOfMass_.reset();
  if (auto* w = detail::RunningWorld()) w->BodyChanged(*this);
}

// Only rotation is applied, not scale, because the local centre is already in world units.
glm::vec3 RigidBody::WorldCenterOfMass() const { return Position() + Rotation() * CenterOfMass(); }

}  // namespace quor
