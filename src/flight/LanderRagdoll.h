#pragma once

#include "flight/Lander.h"
#include "platform/anim/Animator.h"

// A ragdoll figure that flies on its thrusters and never lands or crashes on contact: it
// refuels while close above the terrain, and each contact re-aims its launch along the
// contact's normal turned 45 degrees. It flies under a lighter gravity of its own, which it
// gives back when it goes.
class LanderRagdoll : public Lander, public quor::AnimationEventReceiver {
 public:
  // The figure's root bone.
  quor::Ref<quor::RigidBody> RagdollRoot;
  float FuelRecharge = 0.02f;
  // The figure's gravity as a share of the base gravity (7 of 9.81).
  static constexpr float GravityRatio = 7.0f / 9.81f;
  static constexpr float RefuelRay = 4.0f;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnTeardown() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnContactBegin(const quor::Contact& contact) override;
  void OnContactStay(const quor::Contact& contact) override;
  void Launch() override;
  void Reset() override;

  // Animation events: the bones follow physics, or the animation again.
  void EnableRagdoll();
  void DisableRagdoll();
  bool OnAnimationEvent(const std::string& function, const std::string& argument) override;

  float LastLaunch() const { return lastLaunch_; }

 private:
  float lastLaunch_ = -1e9f;
  float lastCollision_ = -1e9f;
  bool gravitySet_ = false;
  glm::vec3 baseGravity_{0.0f};
};
