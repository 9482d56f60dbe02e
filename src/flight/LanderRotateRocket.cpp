/*
 * Steers a rocket by pushing its top sideways and lands it through a routine that waits for it to
 * settle. The physics step turns input into forces and particle emission, and the emission state
 * then drives both the fuel burn and Thrusters. A clean touch on a platform starts the wait, which
 * ends in a landing, in a death, or when contact with the platform ends. The frame and physics
 * steps replace the base class's versions and do not call them.
 */
#include "flight/LanderRotateRocket.h"

#include <algorithm>
#include <cmath>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "platform/app/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "world/Floor.h"
#include "world/Platform.h"

QUOR_COMPONENT(LanderRotateRocket);

void LanderRotateRocket::Fields(quor::FieldVisitor& f) {
  Lander::Fields(f);
  f("RotateFactor", RotateFactor);
  f("RocketParticles", RocketParticles);
  f("UpperThrustPosition", UpperThrustPosition);
}

bool LanderRotateRocket::Thrusters() const {
  // Firing both sides lights only RocketParticles, so the side checks alone would miss the main
  // engine.
  return LeftThrusterOn() || RightThrusterOn() || IsEmitting(RocketParticles);
}

void LanderRotateRocket::OnBegin() {
  Lander::OnBegin();
  SetEmissionEnabled(RocketParticles, false);
}

void LanderRotateRocket::OnFrame() {
  if (!SwitchKinematic()) return;
  UpdateFallingFast();
  if (!IsDead && BelowTerrain(GetTransform().Position())) Die(glm::vec3(0.0f), nullptr);
  UpdateAnimator();
}

void LanderRotateRocket::OnPhysicsStep() {
  if (!Rigidbody || !IsCurrentLander()) return;
  // All emission is cleared at each step and relit only by the branch that fires, so a dead,
  // resting or idle rocket shows no flame and burns nothing.
  SetEmissionEnabled(LeftParticles, false);
  SetEmissionEnabled(RightParticles, false);
  SetEmissionEnabled(RocketParticles, false);
  if (!IsDead) {
    const Controls input = ReadControls();
    if (Resting()) {
      SetAnimatorBool("legs", true);
      legs_ = true;
      if (input.launch) Launch();
    } else {
      PlayTapSounds(input);
      const glm::vec3 top = Rigidbody->Position() + UpperThrustPosition;
      if (Fuel > 0.0f && input.left && input.right) {
        Rigidbody->AddForce(GetTransform().Up() * Factor, quor::ForceMode::Acceleration);
        SetEmissionEnabled(RocketParticles, true);
      } else if (input.left) {
        SetEmissionEnabled(LeftParticles, true);
        // The push follows the world x axis and acts above the body, so it tips the top toward
        // positive x while also shifting the rocket. It neither needs nor uses fuel.
        Rigidbody->AddForceAtPosition(glm::vec3(RotateFactor, 0, 0), top, quor::ForceMode::Acceleration);
      } else if (input.right) {
        SetEmissionEnabled(RightParticles, true);
        Rigidbody->AddForceAtPosition(glm::vec3(-RotateFactor, 0, 0), top, quor::ForceMode::Acceleration);
      }
      const float vy = Rigidbody->Velocity().y;
      // The gap between the two limits stops the legs flickering near zero speed. Legs that are
      // out stay out at a climb of 1 and fold above 2, then come out again only below -0.2.
      if (legs_ && vy > 2.0f) legs_ = false;
      else if (!legs_ && vy < -0.2f) legs_ = true;
      SetAnimatorBool("legs", legs_);
      previousLeft_ = input.left;
      previousRight_ = input.right;
    }
  }
  if (IsEmitting(RocketParticles) && !InfiniteFuel) Fuel = std::max(0.0f, Fuel - FuelPerFrame);
}

void LanderRotateRocket::OnContactBegin(const quor::Contact& contact) {
  if (!Rigidbody || IsDead) return;
  quor::Object* other = contact.OtherObject();
  if (!other) return;
  if (other->GetComponent<Floor>()) {
    // The plain explosion: never the floor's sound or absorption.
    Die(contact.RelativeVelocity, nullptr);
    return;
  }
  Platform* platform = other->GetComponent<Platform>();
  if (!platform) return;
  // A contact without points gets a zero normal, which differs from straight up by a full unit and
  // so counts as a crash. A platform's side or edge fails the same test.
  const glm::vec3 n = contact.PointCount() > 0 ? contact.Points()[0].Normal : glm::vec3(0.0f);
  const glm::vec3 d = n - glm::vec3(0, 1, 0);
  if (glm::dot(d, d) >= 1e-10f) {
    Die(contact.RelativeVelocity, nullptr);
    return;
  }
  if (FallingFast && quor::Time::FixedElapsed() - FallingFastTime > FallingFastTimeThreshold) {
    Die(contact.RelativeVelocity, nullptr);
    return;
  }
  // A new touch replaces any wait still running, so two routines never judge the same landing.
  StopRoutine(waitForStabilization_);
  waitForStabilization_ = StartRoutine(WaitForStabilization(platform));
}

// Lands after its stabilisation wait, never on a resting contact as the plain lander does.
void LanderRotateRocket::OnContactStay(const quor::Contact&) {}

void LanderRotateRocket::OnContactEnd(const quor::Contact& contact) {
  // Only leaving a platform cancels the wait. Other contacts that end leave it running.
  if (!contact.OtherCollider || !contact.OtherCollider->GetObject().GetComponent<Platform>()) return;
  if (Game::HasInstance()) Game::Instance().OnPlatform = false;
  StopRoutine(waitForStabilization_);
  waitForStabilization_ = {};
}

bool LanderRotateRocket::CheckStabilization(Platform* platform) {
  // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp.
  // Rigidbody must be set here, which OnContactBegin checks before it starts the wait.
  const float tilt = glm::degrees(std::acos(std::clamp(glm::dot(GetTransform().Up(), glm::vec3(0, 1, 0)), -1.0f, 1.0f)));
  if (glm::length(Rigidbody->Velocity()) < 0.1f && glm::length(Rigidbody->AngularVelocity()) < 0.1f && tilt < 10.0f) {
    Fuel = MaxFuel;
    if (LandSound && (!platform || platform->Index != SaveGame::Instance().LanderPlatform())) LandSound->Play();
    if (Game::HasInstance()) Game::Instance().OnLand(platform);
    SetAnimatorBool("flying", false);
    return true;
  }
  // Between 10 degrees and about 88 nothing is decided: a rocket leaning 45 degrees keeps waiting
  // until it rights itself or falls over.
  if (glm::dot(GetTransform().Up(), glm::vec3(0, 1, 0)) < FallenOverDot) {
    Die(glm::vec3(0.0f), nullptr);
    return true;
  }
  return false;
}

quor::Routine LanderRotateRocket::WaitForStabilization(Platform* platform) {
  // The platform is held through a Ref across frames and fetched again for each check, not kept as
  // a raw pointer.
  quor::Ref<Platform> target(platform);
  while (!CheckStabilization(target.Get())) co_await quor::NextFrame();
}
