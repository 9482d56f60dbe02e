#pragma once

#include "flight/Lander.h"

// Thrusters mounted off the centre line: uneven thrust turns the craft as well as pushing it.
class LanderUnstable : public Lander {
 public:
  float ThrusterOffset = 0.5f;

  void Fields(quor::FieldVisitor& f) override;
  void OnFrame() override;
  void OnPhysicsStep() override;
};
