/*
 * Applies each thruster's force at its own side of the body, so firing one also turns the craft.
 * The physics step sets emission from input and then burns fuel according to that emission, while
 * the frame step handles falling, death below the terrain and the animator.
 */
#include "flight/LanderUnstable.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(LanderUnstable);

void LanderUnstable::Fields(quor::FieldVisitor& f) {
  Lander::Fields(f);
  f("ThrusterOffset", ThrusterOffset);
}

void LanderUnstable::OnFrame() {
  if (!SwitchKinematic()) return;
  UpdateFallingFast();
  if (!IsDead && BelowTerrain(GetTransform().Position())) Die(glm::vec3(0.0f), nullptr);
  UpdateAnimator();
}

void LanderUnstable::OnPhysicsStep() {
  if (!Rigidbody || !IsCurrentLander()) return;
  CorrectPosition();
  SetEmissionEnabled(LeftParticles, false);
  SetEmissionEnabled(RightParticles, false);
  // An empty tank blocks launching as well as thrust.
  if (!IsDead && Fuel > 0.0f) {
    const Controls input = ReadControls();
    if (!Resting()) {
      const glm::quat r = GetTransform().Rotation();
      // The offset turns with the craft: at 0.5 the left thruster acts half a unit along its own
      // negative x, and the right one mirrors it.
      const glm::vec3 o = r * glm::vec3(-1, 0, 0) * ThrusterOffset;
      const glm::vec3 p = Rigidbody->Position();
      SetEmissionEnabled(LeftParticles, input.left);
      if (input.left) Rigidbody->AddForceAtPosition(r * (LeftThruster * Factor), p + o, quor::ForceMode::Acceleration);
      SetEmissionEnabled(RightParticles, input.right);
      if (input.right) Rigidbody->AddForceAtPosition(r * (RightThruster * Factor), p - o, quor::ForceMode::Acceleration);
    } else if (input.launch) {
      Launch();
    }
  }
  // One or both thrusters burn the same FuelPerFrame per step.
  if (!InfiniteFuel && (IsEmitting(LeftParticles) || IsEmitting(RightParticles))) {
    Fuel = std::max(0.0f, Fuel - FuelPerFrame);
  }
}
