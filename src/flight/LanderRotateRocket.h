#pragma once

#include "flight/Lander.h"
#include "platform/scene/Component.h"

// A rocket steered by tipping it: both thrusters fire the main engine along its own up axis,
// one side pushes its top sideways. It lands only once it has come to rest upright on a
// platform's top, and dies on any other touch of a platform, below the terrain, or when it
// falls over.
class LanderRotateRocket : public Lander {
 public:
  float RotateFactor = 1.0f;
  quor::Ref<quor::ParticleSystem> RocketParticles;
  // Where the side pushes act, from the rocket's position in world axes.
  glm::vec3 UpperThrustPosition{0.0f, 5.0f, 0.0f};
  // Up-axis dot below which it has fallen over (about 88.2 degrees).
  static constexpr float FallenOverDot = 0.03141061f;

  bool Thrusters() const override;
  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnContactBegin(const quor::Contact& contact) override;
  void OnContactStay(const quor::Contact& contact) override;
  void OnContactEnd(const quor::Contact& contact) override;

  bool WaitingForStabilization() const { return waitForStabilization_.IsRunning(); }
  // One check of the wait: lands or dies when it can tell; true when it ended.
  bool CheckStabilization(Platform* platform);

 private:
  quor::Routine WaitForStabilization(Platform* platform);
  bool legs_ = false;
  quor::RoutineHandle waitForStabilization_;
};
