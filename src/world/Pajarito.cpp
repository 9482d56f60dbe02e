/*
 * Moves two small animals by physics. Pajarito runs a routine that applies a flap impulse when the
 * body sinks under its starting line; Bunny polls its body each frame and sets a jump velocity
 * once it is asleep past a drawn time. Both need a RigidBody on their object and do nothing
 * without one.
 */
#include "world/Pajarito.h"

#include "platform/app/Random.h"
#include "platform/app/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

QUOR_COMPONENT(Pajarito);
QUOR_COMPONENT(Bunny);

void Pajarito::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("MinFlapDelay", MinFlapDelay);
  f("FlapForceMin", FlapForceMin);
  f("FlapForceMax", FlapForceMax);
  f("FlapDirection", FlapDirection);
}

void Pajarito::OnWake() {
  body_ = GetComponent<quor::RigidBody>();
}

void Pajarito::OnBegin() {
  if (!body_) return;
  body_->SetIsKinematic(true);
  StartRoutine(Fly());
}

bool Pajarito::BelowLine(const glm::vec3& start, const glm::vec3& target, const glm::vec3& position) {
  const glm::vec3 d = target - start;
  // The line's normal dotted with the offset: for d = (10, 0), a position 1 below start gives -10,
  // so it is below.
  return glm::dot(glm::vec3(-d.y, d.x, 0.0f), position - start) < 0.0f;
}

quor::Routine Pajarito::Fly() {
  body_->SetIsKinematic(false);
  const glm::vec3 start = GetTransform().Position();
  const glm::vec3 target = start + glm::vec3(10.0f, 0.0f, 0.0f);
  for (;;) {
    co_await quor::NextFrame();
    if (!body_) co_return;
    const float now = static_cast<float>(quor::Time::Elapsed());
    if (BelowLine(start, target, GetTransform().Position()) && now - lastFlapTime_ >= MinFlapDelay) {
      body_->AddForce(FlapDirection * quor::Random::Range(FlapForceMin, FlapForceMax), quor::ForceMode::Impulse);
      lastFlapTime_ = now;
    }
  }
}

void Bunny::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("MinTimeBetweenJumps", MinTimeBetweenJumps);
  f("MaxTimeBetweenJumps", MaxTimeBetweenJumps);
  f("JumpVelocity", JumpVelocity);
}

float Bunny::DrawNextJump() const {
  // An absolute time: drawn at 10 s with the defaults, it lies between 10.5 and 12.
  return static_cast<float>(quor::Time::Elapsed()) + quor::Random::Range(MinTimeBetweenJumps, MaxTimeBetweenJumps);
}

void Bunny::OnBegin() {
  nextJumpTime_ = DrawNextJump();
  body_ = GetComponent<quor::RigidBody>();
}

void Bunny::OnFrame() {
  if (!body_) return;
  const bool asleep = body_->IsSleeping();
  // Drawn once, on falling asleep; a fresh draw every frame would keep pushing the jump back.
  if (asleep && !wasAsleep_) nextJumpTime_ = DrawNextJump();
  if (asleep && quor::Time::Elapsed() > nextJumpTime_) body_->SetVelocity(JumpVelocity);
  wasAsleep_ = asleep;
}
