/*
 * Turns a head towards the next platform, and blows up an astronaut who is still outside at
 * launch. The head is turned from its starting pose each late frame. The astronaut's part is
 * driven by two sources: animation events record that it stands outside, and the game's launch
 * event then sets off the explosion.
 */
#include "flight/HeadTurner.h"

#include <algorithm>
#include <cmath>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "core/Util.h"
#include "flight/BoneExploder.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "world/PrePositionsGenerator.h"
#include "world/WorldGenerator.h"

QUOR_COMPONENT(HeadTurner);
QUOR_COMPONENT(LaunchExploder);

void HeadTurner::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("Head", Head);
  f("AngleMin", AngleMin);
  f("AngleMax", AngleMax);
}

void HeadTurner::OnWake() {
  // Read before OnLateFrame first overwrites it; each turn is built on this pose, so turns do not
  // add up.
  if (Head) startRotation_ = Head->GetTransform().LocalRotation();
}

glm::quat HeadTurner::LookRotation(const glm::vec3& d) const {
  const glm::vec3 flat(d.x, 0.0f, d.z);
  const float lengths = glm::length(d) * glm::length(flat);
  // The angle between d and its shadow on the ground: d = (0, -3, 4) gives a cosine of 0.8, about
  // 37 degrees, made negative below. The clamp keeps rounding from pushing the cosine past 1,
  // where acos has no result. Straight up or down there is no shadow, so the pitch is 90.
  float pitch = lengths > 0.0f ? glm::degrees(std::acos(std::clamp(glm::dot(d, flat) / lengths, -1.0f, 1.0f))) : 90.0f;
  if (d.y < 0.0f) pitch = -pitch;
  const float yaw = Util::AngleInPlane({0, 0, 1}, d, {0, 1, 0});
  pitch = std::clamp(pitch, AngleMin.x, AngleMax.x);
  const float turn = std::clamp(yaw, AngleMin.y, AngleMax.y);
  // Applied from right to left: the starting pose, then the pitch, then the turn about the
  // vertical.
  return glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0)) *
         startRotation_;
}

void HeadTurner::OnLateFrame() {
  if (!Head || !WorldGenerator::HasInstance() || !WorldGenerator::Instance().PlatformGenerator) return;
  const quor::Object* platform =
      WorldGenerator::Instance().PlatformGenerator->GetInstance(SaveGame::Instance().LanderPlatform() + 1);
  // Without the next platform placed, the head keeps its last turn.
  if (!platform) return;
  const glm::vec3 d = platform->GetTransform().Position() - Head->GetTransform().Position();
  Head->GetTransform().SetLocalRotation(LookRotation(d));
}

void LaunchExploder::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("GettingOut", GettingOut);
  f("BlowingUp", BlowingUp);
}

void LaunchExploder::OnBegin() {
  if (Game::HasInstance()) subscription_ = Game::Instance().LaunchEvent.Subscribe([this] { Launched(); });
}

void LaunchExploder::OnTeardown() {
  // The subscribed lambda holds this object's pointer, so it must not outlive the component.
  if (Game::HasInstance()) Game::Instance().LaunchEvent.Unsubscribe(subscription_);
}

void LaunchExploder::AstronautGettingOut() {
  if (GettingOut && Game::HasInstance() && Game::Instance().OnPlatform) GettingOut->Play();
}

void LaunchExploder::AstronautOutside() { astronautOutside_ = true; }

// Returns false for an event it does not know.
bool LaunchExploder::OnAnimationEvent(const std::string& function, const std::string& /*argument*/) {
  if (function == "AstronautGettingOut") AstronautGettingOut();
  else if (function == "AstronautOutside") AstronautOutside();
  else return false;
  return true;
}

// The launch cuts off the getting-out sound in any case, but the explosion needs the astronaut
// outside. Clearing the flag keeps a later launch from repeating it until the animation reports
// the astronaut outside again.
void LaunchExploder::Launched() {
  if (GettingOut) GettingOut->Stop();
  if (!astronautOutside_) return;
  if (BoneExploder* exploder = GetComponent<BoneExploder>()) exploder->Explode(glm::vec3(0.0f));
  if (BlowingUp) BlowingUp->Play();
  astronautOutside_ = false;
}
