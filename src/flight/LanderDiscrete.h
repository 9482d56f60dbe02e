#pragma once

#include "flight/Lander.h"

// One velocity kick per fresh tap of a thruster, with a cooldown between kicks; each kick
// takes a fixed share of the tank and shows its plume for a moment.
class LanderDiscrete : public Lander {
 public:
  // Seconds between two kicks of one side.
  float ThrustTime = 0.2f;
  float FuelPerThrust = 0.1f;
  // Seconds a plume stays on after its kick.
  float VisualThrustTime = 0.1f;

  void Fields(quor::FieldVisitor& f) override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  float CalculateDeltaV() const override;

 private:
  // Kicks one side when its press is new and its cooldown is over.
  void Kick(bool pressed, bool previous, float& lastThrust, const glm::vec3& thruster,
            const quor::Ref<quor::ParticleSystem>& plume);

  float leftThrustTime_ = 0.0f;
  float rightThrustTime_ = 0.0f;
};
