/*
 * Steers by spin: the frame step turns the buttons into a spin acceleration and a pull multiplier,
 * which the physics steps use until the next frame. Each physics step advances angle and speed,
 * poses the kite and pushes the body with Pull.
 */
#include "flight/LanderKite.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/app/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(LanderKite);

namespace {
const glm::vec3 Back{0.0f, 0.0f, -1.0f};
}

void LanderKite::Fields(quor::FieldVisitor& f) {
  Lander::Fields(f);
  f("Kite", Kite);
  f("KiteAcceleration", KiteAcceleration);
  f("MaxKiteSpeed", MaxKiteSpeed);
  f("KiteDrag", KiteDrag);
  f("ThrustFactor", ThrustFactor);
  f("PowerMultiplier", PowerMultiplier);
  f("SpeedAngleFactor", SpeedAngleFactor);
}

void LanderKite::OnFrame() {
  if (!SwitchKinematic()) return;
  UpdateFallingFast();
  // Cleared each frame, so with the buttons released or the craft resting only drag acts on the
  // spin.
  currentAcceleration_ = 0.0f;
  powerMultiplier_ = 1.0f;
  const Controls input = ReadControls();
  if (!Resting()) {
    if (input.left && input.right) powerMultiplier_ = PowerMultiplier;
    else if (input.left) currentAcceleration_ = -KiteAcceleration;
    else if (input.right) currentAcceleration_ = KiteAcceleration;
  } else if (input.launch) {
    Launch();
  }
}

glm::vec3 LanderKite::Pull() const {
  const glm::vec3 up = glm::angleAxis(glm::radians(KiteAngle), Back) * glm::vec3(0, 1, 0);
  // The direction of spin drops out: at speed -5 of 10 the defaults give 1 * 1 * 0.5 = 0.5.
  return up * (powerMultiplier_ * ThrustFactor * std::abs(KiteSpeed / MaxKiteSpeed));
}

void LanderKite::OnPhysicsStep() {
  if (!Rigidbody || !IsCurrentLander()) return;
  CorrectPosition();
  const float dt = quor::Time::FixedDeltaTime();
  KiteAngle += KiteSpeed * dt;
  // The angle above has already moved by the old speed. Clamping last keeps the ratio in Pull from
  // exceeding 1.
  KiteSpeed = std::clamp((KiteSpeed + currentAcceleration_ * dt) * (1.0f - dt * KiteDrag), -MaxKiteSpeed, MaxKiteSpeed);
  if (Kite) {
    Kite->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(KiteAngle), Back) *
                                          glm::angleAxis(glm::radians(KiteSpeed * SpeedAngleFactor), glm::vec3(0, 1, 0)));
  }
  Rigidbody->AddForce(Pull(), quor::ForceMode::Acceleration);
}

void LanderKite::Reset() {
  Lander::Reset();
  KiteAngle = 0.0f;
  KiteSpeed = 0.0f;
  currentAcceleration_ = 0.0f;
}
