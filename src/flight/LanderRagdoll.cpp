/*
 * Flies the lander under a lighter gravity and turns contacts into launch directions instead of
 * landings or crashes. Beginning swaps the global gravity and points the main camera at this
 * object, and teardown undoes both, so the two must stay paired. Each contact re-aims LaunchForce
 * and stamps its time. Launch later adds that force to the velocity, and the frame step compares
 * the stamps.
 */
#include "flight/LanderRagdoll.h"

#include "platform/anim/Animator.h"

#include <algorithm>

#include "core/Game.h"
#include "flight/MainCamera.h"
#include "platform/app/Time.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(LanderRagdoll);

void LanderRagdoll::Fields(quor::FieldVisitor& f) {
  Lander::Fields(f);
  f("RagdollRoot", RagdollRoot);
  f("FuelRecharge", FuelRecharge);
}

void LanderRagdoll::OnBegin() {
  Lander::OnBegin();
  if (Game::HasInstance()) {
    Game& game = Game::Instance();
    if (game.MainCamera) {
      game.MainCamera->CustomTarget = &GetObject();
      game.MainCamera->CustomTargetDelta = {5.0f, -4.86f, -140.0f};
    }
    game.OnPlatform = false;
  }
  // Lighter than the base gravity by the figure's ratio, whatever the project's gravity is.
  baseGravity_ = quor::Physics::Gravity();
  // Teardown restores gravity only when this is set. Without it, a teardown that had no begin
  // would write the zero default into the global gravity.
  gravitySet_ = true;
  quor::Physics::SetGravity(baseGravity_ * GravityRatio);
}

void LanderRagdoll::OnTeardown() {
  // The next character flies under the project's gravity again.
  if (gravitySet_) quor::Physics::SetGravity(baseGravity_);
  gravitySet_ = false;
  // The camera is released only while it still follows this object, so a target set by someone
  // else in the meantime survives.
  if (Game::HasInstance() && Game::Instance().MainCamera &&
      Game::Instance().MainCamera->CustomTarget.Get() == &GetObject()) {
    Game::Instance().MainCamera->CustomTarget.Reset();
  }
  Lander::OnTeardown();
}

void LanderRagdoll::OnFrame() {
  Lander::OnFrame();
  const float now = static_cast<float>(quor::Time::Elapsed());
  const Controls input = ReadControls();
  // Both sides must be held, with a contact less than 0.2 s old and the last stamp more than 0.2 s
  // old. A stamp at 10.0 and a contact at 10.25 give a new stamp at 10.3. The -1e9 defaults keep
  // this false until the first contact.
  if (input.left && input.right && now > lastLaunch_ + 0.2f && now < lastCollision_ + 0.2f) lastLaunch_ = now;
}

void LanderRagdoll::OnPhysicsStep() {
  Lander::OnPhysicsStep();
  quor::RaycastHit hit;
  // The & 31 keeps the shift inside 32 bits whatever layer number comes back.
  const uint32_t terrain = 1u << (quor::Layers::NameToLayer("Terrain") & 31);
  if (quor::Physics::Raycast(GetTransform().Position(), {0, -1, 0}, hit, RefuelRay, terrain)) {
    Fuel = std::min(MaxFuel, Fuel + FuelRecharge);
  }
}

void LanderRagdoll::OnContactBegin(const quor::Contact& /*contact*/) {
  // Neither crashes nor lands.
}

void LanderRagdoll::OnContactStay(const quor::Contact& contact) {
  if (contact.PointCount() > 0) {
    const glm::vec3 n = glm::normalize(contact.Points()[0].Normal);
    // Flat ground has n = (0, 1, 0), so turned is (1, 0, 0) and the aim points up and right at 45
    // degrees. Only the direction changes, since the old length of LaunchForce is multiplied back
    // in.
    const glm::vec3 turned{n.y, -n.x, n.z};
    const glm::vec3 aim = (n + turned) * 0.5f;
    if (glm::length(aim) > 0.0f) LaunchForce = glm::normalize(aim) * glm::length(LaunchForce);
  }
  lastCollision_ = static_cast<float>(quor::Time::Elapsed());
}

void LanderRagdoll::Launch() {
  if (!CanLaunch()) return;
  if (Rigidbody) Rigidbody->SetVelocity(Rigidbody->Velocity() + LaunchForce);
  if (Game::HasInstance()) Game::Instance().OnLaunch();
  Play(LaunchExplosion);
  PlaySound(LaunchSound);
  SetAnimatorBool("flying", true);
}

void LanderRagdoll::Reset() {
  Lander::Reset();
  if (Game::HasInstance()) Game::Instance().OnPlatform = false;
}

void LanderRagdoll::EnableRagdoll() {
  if (quor::Animator* animator = ModelAnimator()) animator->SetEnabled(false);
}

bool LanderRagdoll::OnAnimationEvent(const std::string& function, const std::string& /*argument*/) {
  if (function == "EnableRagdoll") EnableRagdoll();
  else if (function == "DisableRagdoll") DisableRagdoll();
  else return false;
  return true;
}

void LanderRagdoll::DisableRagdoll() {
  if (quor::Animator* animator = ModelAnimator()) animator->SetEnabled(true);
  // The object jumps to where the root bone has got to, so the animation resumes there and not
  // where the ragdoll began.
  if (RagdollRoot) GetTransform().SetPosition(RagdollRoot->Position());
}
