#pragma once

#include <glm/glm.hpp>

#include "platform/physics/RigidBody.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// A bird that keeps flapping to hold the line it set off along.
class Pajarito : public quor::Component {
 public:
  float MinFlapDelay = 0.1f;
  float FlapForceMin = 3.0f;
  float FlapForceMax = 5.0f;
  glm::vec3 FlapDirection{0.1f, 1.0f, 0.0f};

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void OnBegin() override;

  // Below the line from start towards target.
  static bool BelowLine(const glm::vec3& start, const glm::vec3& target, const glm::vec3& position);

 private:
  quor::Routine Fly();
  quor::Ref<quor::RigidBody> body_;
  float lastFlapTime_ = -1e9f;
};

// A rabbit that hops off again a little while after it comes to rest.
class Bunny : public quor::Component {
 public:
  float MinTimeBetweenJumps = 0.5f;
  float MaxTimeBetweenJumps = 2.0f;
  glm::vec3 JumpVelocity{4.0f, 4.0f, 0.0f};

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;
  float NextJumpTime() const { return nextJumpTime_; }

 private:
  float DrawNextJump() const;
  quor::Ref<quor::RigidBody> body_;
  float nextJumpTime_ = 0.0f;
  bool wasAsleep_ = true;
};
