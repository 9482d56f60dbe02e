#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "collection/Character.h"
#include "core/SingletonComponent.h"
#include "platform/app/Event.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneManager.h"

class Lander;
class Platform;
class Coin;
class WorldCustomizer;
class MainCamera;
namespace quor {
class Camera;
class AudioMixer;
class AudioSource;
}  // namespace quor

// The central scene singleton of the scene "Game": start-up and character loading, the flight
// handlers (launch, landing, replay), the per-frame loop with the loop wrap, and the floating
// origin. The flight handlers are virtual so that tests of the lander can stand a recording
// Game in its place.
class Game : public SingletonComponent<Game> {
 public:
  static constexpr int32_t ReoffsetThreshold = 1;
  // How long start-up waits for remote configuration before going on with its defaults.
  static constexpr double RemoteConfigurationTimeout = 10.0;

  quor::Ref<Lander> CurrentLander;
  quor::Ref<quor::Object> DefaultPlatform;
  quor::Ref<quor::Object> DefaultCoin;
  quor::Ref<quor::Object> DefaultFloat;
  quor::Ref<quor::Object> DefaultPlant;
  quor::Ref<quor::Object> DefaultSmallPlant;
  quor::Ref<::MainCamera> MainCamera;
  quor::Ref<quor::Camera> CurrentSelfieCamera;
  quor::Ref<quor::Camera> ComposeCamera;
  quor::Ref<quor::Camera> CharacterCamera;
  std::shared_ptr<quor::AudioMixer> Mixer;
  quor::Ref<quor::AudioSource> Bounce;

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
  // The lander was put back on its platform without a landing (after a crash).
  quor::Event<> PutBackEvent;

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void OnBegin() override;
  void OnFrame() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  WorldCustomizer* CurrentCustomizer() const { return currentCustomizer_.Get(); }
  // Stores the look and re-applies it at once.
  void SetCurrentCustomizer(WorldCustomizer* customizer);

  // Start-up and characters.
  void LoadCharacter(const std::string& name);
  quor::Routine LoadCharacterCoroutine(std::string name);
  quor::Routine LoadMilestonesCoroutine(bool wait);
  bool IsTryingCharacter() const;
  void UpdateSoundSetting();
  void SetSoundSetting(bool on);
  // Eases the tutorial's time-scale slot and the master pitch to their targets over `length`
  // seconds of real time.
  quor::Routine FadeTime(float targetTimeScale, float targetPitch, float length);
  // Whether a milestone centred d units ahead of the lander (absolute x) is near enough to load.
  static bool MilestoneInWindow(float d);

  // The flight. The lander took off.
  virtual void OnLaunch();
  // The lander landed on `platform`, or came to rest elsewhere when it is none.
  virtual void OnLand(Platform* platform);
  // After a crash: takes back the flight's gains and puts the lander back, after `wait` seconds.
  virtual void Replay(float wait);
  quor::Routine ResetCharacterAndCamera(std::function<quor::Routine()> onFade);
  virtual void PickedUpCoin(Coin* coin);
  virtual void PickedUpCow();

  // Tickets. The character a ship brings: a drawable roster entry, other than the one flown
  // and not owned when that can be had.
  Character ChooseRandomCharacter();
  // The draw among `candidates`: a draw of the lander scene `currentLanderScene` or of an
  // owned character is rejected, until 10 draws per candidate have been; `draws` counts them.
  static Character DrawCharacter(const std::vector<Character>& candidates, const std::string& currentLanderScene,
                                 int* draws = nullptr);
  // The ticket hint, once the balance has reached a ticket's price.
  void DoTicketTutorial();
  // A paid ship whose time has come, with the lander on a platform, arrives: its character
  // is drawn and its platform chosen.
  void ArrivalStep();
  // The platform a ship arrives at when `maxLanderPlatform` is the best one reached.
  static int32_t ArrivalPlatformFor(int32_t maxLanderPlatform);

  // The floating origin and the loop.
  void Reoffset();
  void LoopReoffset(int32_t delta);
  // Outside 1..LastPlatform the nearest platform of the world, with a logged error.
  void GoBackToPlatform(int32_t number);
  // The lander was put back on its platform (after a crash, a load): behind the end of the
  // world, the pass over the end no longer counts.
  void LanderPutBack();

 protected:
  quor::Routine LoadRoutine();
  quor::Routine ReplayRoutine(float wait);
  quor::Routine ComboBonus();
  // The landing's steps, in order: rewards for a platform further on, the records, then the
  // platform's own reactions.
  void RewardNewPlatform(int32_t number);
  void CountCombo();
  void RaiseComboTarget(int32_t combo);
  void PaySkipOver(int32_t number);
  void RecordLanding(int32_t number);
  void RecordBest();
  void SettleOn(Platform& platform);
  void PlaceLanderOnPlatform();
  void LoadGuiOnce();
  // The title over platform 1.
  static void ShowIntro();
  // The number brought into 1..LastPlatform; a number outside is logged with `what` the game
  // does with it ("starting"), unless that is null.
  static int32_t PlatformOfTheWorld(int32_t number, const char* what);

  quor::Ref<WorldCustomizer> currentCustomizer_;
  std::vector<quor::Ref<Coin>> coinsPickedUp_;
  int32_t landTries_ = 0;
  bool loop_ = false;
  static constexpr std::array<int32_t, 6> comboTargets_ = {6, 12, 24, 60, 120, 360};
};
