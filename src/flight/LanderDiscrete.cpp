/*
 * Flies by taps: the frame step reads the input, kicks the body at once on a fresh press and
 * switches plumes off by timestamp. No thrust is carried between frames, so the physics step only
 * corrects the position.
 */
#include "flight/LanderDiscrete.h"

#include <algorithm>

#include "platform/app/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(LanderDiscrete);

void LanderDiscrete::Fields(quor::FieldVisitor& f) {
  Lander::Fields(f);
  f("ThrustTime", ThrustTime);
  f("FuelPerThrust", FuelPerThrust);
  f("VisualThrustTime", VisualThrustTime);
}

void LanderDiscrete::OnFrame() {
  if (!SwitchKinematic()) return;
  UpdateFallingFast();
  if (!IsDead && GetTransform().Position().y < 0.0f) Die(glm::vec3(0.0f), nullptr);

  const float now = static_cast<float>(quor::Time::Elapsed());
  // Expired plumes go off before the kicks, so a kick this frame can light its plume again.
  if (now > leftThrustTime_ + VisualThrustTime) SetEmissionEnabled(LeftParticles, false);
  if (now > rightThrustTime_ + VisualThrustTime) SetEmissionEnabled(RightParticles, false);

  const Controls input = ReadControls();
  if (!IsDead && Fuel > 0.0f) {
    if (!Resting()) {
      Kick(input.left, previousLeft_, leftThrustTime_, LeftThruster, LeftParticles);
      Kick(input.right, previousRight_, rightThrustTime_, RightThruster, RightParticles);
    } else if (input.launch) {
      Launch();
    }
  }
  PlayTapSounds(input);
  // Overwritten only after the kicks, which need the last frame's flags to tell a tap from a hold.
  previousLeft_ = input.left;
  previousRight_ = input.right;
  UpdateAnimator();
}

void LanderDiscrete::Kick(bool pressed, bool previous, float& lastThrust, const glm::vec3& thruster,
                          const quor::Ref<quor::ParticleSystem>& plume) {
  const float now = static_cast<float>(quor::Time::Elapsed());
  // A tap inside the cooldown is lost.
  if (!pressed || previous || now <= lastThrust + ThrustTime) return;
  Rigidbody->AddForce(thruster * Factor, quor::ForceMode::VelocityChange);
  SetEmissionEnabled(plume, true);
  lastThrust = now;
  // The last kick has full strength even on a short tank: 0.05 left minus 0.1 clamps to 0.
  if (!InfiniteFuel) Fuel = std::max(0.0f, Fuel - FuelPerThrust);
}

void LanderDiscrete::OnPhysicsStep() {
  if (!Rigidbody || !IsCurrentLander()) return;
  CorrectPosition();
}

// Kicks in a full tank times the speed of one: by default 1 / 0.1 * 7.07, about 70.7.
float LanderDiscrete::CalculateDeltaV() const { return MaxFuel / FuelPerThrust * glm::length(LeftThruster * Factor); }
