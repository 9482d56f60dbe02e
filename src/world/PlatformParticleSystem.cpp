/*
 * Switches a platform's particle effect with the game's launch, land and put-back events. Every
 * instance hears every event: Launched stops its own effect regardless of platform, while Landed
 * starts it only on the platform the save names.
 */
#include "world/PlatformParticleSystem.h"

#include "core/Game.h"
#include "core/SaveGame.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "world/Platform.h"

QUOR_COMPONENT(PlatformParticleSystem);

void PlatformParticleSystem::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("ParticleSystem", ParticleSystem);
}

void PlatformParticleSystem::OnBegin() {
  if (!Game::HasInstance()) return;
  Game& game = Game::Instance();
  launchSubscription_ = game.LaunchEvent.Subscribe([this] { Launched(); });
  landSubscription_ = game.LandEvent.Subscribe([this] { Landed(); });
  // Put back after a crash, the lander rests here again without a landing.
  putBackSubscription_ = game.PutBackEvent.Subscribe([this] { Landed(); });
}

void PlatformParticleSystem::OnTeardown() {
  // The handlers capture this, so they must be removed before the component goes; with no Game
  // there is nothing to unsubscribe from.
  if (!Game::HasInstance()) return;
  Game& game = Game::Instance();
  game.LaunchEvent.Unsubscribe(launchSubscription_);
  game.LandEvent.Unsubscribe(landSubscription_);
  game.PutBackEvent.Unsubscribe(putBackSubscription_);
}

void PlatformParticleSystem::Launched() {
  if (!ParticleSystem) return;
  ParticleSystem->GetObject().SetActive(false);
  ParticleSystem->Stop();
}

void PlatformParticleSystem::Landed() {
  const Platform* platform = GetComponent<Platform>();
  // The save's LanderPlatform must already hold the new number when the event is raised, or the
  // wrong platform lights up.
  if (!ParticleSystem || !platform || platform->Index != SaveGame::Instance().LanderPlatform()) return;
  ParticleSystem->GetObject().SetActive(true);
  ParticleSystem->Play();
}
