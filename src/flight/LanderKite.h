#pragma once

#include "flight/Lander.h"

// A spinning kite pulls the craft: each thruster spins it one way, both together double its
// pull; the pull follows the kite's angle and grows with its spin. No fuel is burned, and
// the pull acts in every step while the kite still spins, resting or not.
class LanderKite : public Lander {
 public:
  quor::Ref<quor::Object> Kite;
  float KiteAcceleration = 1.0f;
  float MaxKiteSpeed = 10.0f;
  float KiteDrag = 0.05f;
  float ThrustFactor = 1.0f;
  float PowerMultiplier = 2.0f;
  float SpeedAngleFactor = 1.0f;

  // Degrees and degrees per second.
  float KiteAngle = 0.0f;
  float KiteSpeed = 0.0f;

  void Fields(quor::FieldVisitor& f) override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void Reset() override;

  // The pull of the kite now, as an acceleration.
  glm::vec3 Pull() const;

 private:
  float currentAcceleration_ = 0.0f;
  float powerMultiplier_ = 1.0f;
};
