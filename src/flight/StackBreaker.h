#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// On each body of a stack held by joints: a body left tilted too long while the lander is
// in flight loses its joint. Something standing on a body keeps it stable.
class StackBreaker : public quor::Component {
 public:
  float BreakAngle = 30.0f;
  float TimeToBreak = 1.5f;
  quor::Ref<StackBreaker> Below;

  void Fields(quor::FieldVisitor& f) override;
  void OnFrame() override;
  // Counts the body as upright now.
  void Stable();
  float StableTime() const { return stableTime_; }

 private:
  float stableTime_ = 0.0f;
};

// A test driver: the lander it sits on is carried along +x, 2 units per physics step,
// and cannot die.
class ForwardLander : public quor::Component {
 public:
  void OnBegin() override;
  void OnPhysicsStep() override;
};
