#include "core/Game.h"

#include "platform/app/Time.h"
#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(Game);

void Game::OnLaunch() {
  OnPlatform = false;
  LaunchEvent.Raise();
}

void Game::OnLand(Platform* platform) {
  LandTime = static_cast<float>(quor::Time::Elapsed());
  OnPlatform = true;
  if (!platform) return;
  landTries_ = 0;
  LandEvent.Raise();
}

void Game::Replay(float) { ++landTries_; }

void Game::PickedUpCoin(Coin*) {}

void Game::PickedUpCow() {}
