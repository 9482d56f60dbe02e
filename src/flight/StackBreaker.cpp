/*
 * Measures on each frame how far a body leans from world up, and destroys its joint once the lean
 * has lasted too long. The timer is the time of the last stable moment; a body refreshes that time
 * for the one in Below, so the lower one cannot time out until the link is dropped. A second
 * component carries a lander forward for tests.
 */
#include "flight/StackBreaker.h"

#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "core/Game.h"
#include "flight/Lander.h"
#include "platform/app/Time.h"
#include "platform/physics/Joint.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(StackBreaker);
QUOR_COMPONENT(ForwardLander);

void StackBreaker::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("BreakAngle", BreakAngle);
  f("TimeToBreak", TimeToBreak);
  f("Below", Below);
}

void StackBreaker::Stable() { stableTime_ = static_cast<float>(quor::Time::Elapsed()); }

void StackBreaker::OnFrame() {
  const float now = static_cast<float>(quor::Time::Elapsed());
  // Rounding can push the dot product slightly past 1, where acos gives NaN; the clamp prevents
  // that.
  const float tilt =
      glm::degrees(std::acos(std::clamp(glm::dot(GetTransform().Up(), glm::vec3(0, 1, 0)), -1.0f, 1.0f)));
  const bool resting = Game::HasInstance() && Game::Instance().OnPlatform;
  if (tilt > BreakAngle && !resting) {
    if (now - stableTime_ > TimeToBreak) {
      if (quor::Joint* joint = GetComponent<quor::Joint>()) quor::Object::Destroy(joint);
      // With the link gone, the body below must stay upright by itself.
      Below.Reset();
    }
  } else {
    stableTime_ = now;
  }
  if (auto* animator = GetObject().GetComponentInChildren<quor::Animator>(true)) {
    animator->SetBool("falling_fast", now - stableTime_ > 0.1f);
  }
  if (Below) Below->Stable();
}

void ForwardLander::OnBegin() {
  if (Lander* lander = GetComponent<Lander>()) {
    lander->CustomMovement = true;
    lander->Invincible = true;
  }
}

void ForwardLander::OnPhysicsStep() {
  GetTransform().Translate({2.0f, 0.0f, 0.0f});
}
