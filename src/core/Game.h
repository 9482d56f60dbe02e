#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "platform/app/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneManager.h"

class Lander;
class Platform;
class Coin;
class WorldCustomizer;
class MainCamera;

// The central scene singleton of the scene "Game": start-up, the flight handlers, the
// per-frame loop, the floating origin. The flight handlers are virtual so that tests of the
// lander can stand a recording Game in its place.
class Game : public SingletonComponent<Game> {
 public:
  static constexpr int32_t ReoffsetThreshold = 1;

  quor::Ref<Lander> CurrentLander;
  quor::Ref<::MainCamera> MainCamera;

  bool OnPlatform = false;
  float LandTime = 0.0f;
  bool Ready = false;
  bool TicketTutorial = false;
  // The absolute x of the local origin (the floating origin).
  int32_t Offset = 0;

  quor::SceneHandle CurrentLanderScene;
  quor::SceneHandle CurrentWorldScene;

  quor::Event<> LaunchEvent;
  quor::Event<> LandEvent;

  // The lander took off.
  virtual void OnLaunch();
  // The lander landed on `platform`, or came to rest elsewhere when it is none.
  virtual void OnLand(Platform* platform);
  // After a crash: takes back the flight's gains and puts the lander back, after `wait` seconds.
  virtual void Replay(float wait);
  virtual void PickedUpCoin(Coin* coin);
  virtual void PickedUpCow();

  WorldCustomizer* CurrentCustomizer() const { return currentCustomizer_.Get(); }

 protected:
  quor::Ref<WorldCustomizer> currentCustomizer_;
  std::vector<quor::Ref<Coin>> coinsPickedUp_;
  int32_t landTries_ = 0;
  bool loop_ = false;
};
