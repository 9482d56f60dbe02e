/*
 * Runs the game from start-up on: it loads the character's lander and world scenes and turns
 * launches, landings and replays into changes of the save. A landing is rewarded against the
 * platform still in the save, then recorded and saved, and only then do the platform, the origin
 * and the listeners react. A world position is a scene position plus Offset: Reoffset brings the
 * scene back to the origin and keeps that sum, while LoopReoffset changes Offset by a whole loop.
 * Work that takes several frames runs in routines, which look objects up again after waiting.
 */
#include "core/Game.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/scene/Object.h"
#include "collection/Characters.h"
#include "collection/EventCharactersList.h"
#include "collection/SelfieTrigger.h"
#include "core/Arrival.h"
#include "core/GameInput.h"
#include "core/GameTime.h"
#include "core/GameVars.h"
#include "interface/ComboCounterView.h"
#include "interface/CreditCounterView.h"
#include "interface/Gui.h"
#include "interface/GuiView.h"
#include "interface/GuiViews.h"
#include "interface/StartTutorialView.h"
#include "interface/TutorialTicketView.h"
#include "core/Milestones.h"
#include "core/Tween.h"
#include "core/SaveGame.h"
#include "core/TransformExtensions.h"
#include "flight/Autopilots.h"
#include "flight/Lander.h"
#include "flight/MainCamera.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "services/AchievementManager.h"
#include "services/AchievementMessage.h"
#include "services/Analytics.h"
#include "services/FirebaseInit.h"
#include "services/FirebaseUtil.h"
#include "services/Leaderboard.h"
#include "services/LocalNotifications.h"
#include "services/PositionServer.h"
#include "services/PrivacyManager.h"
#include "platform/app/Random.h"
#include "world/Coin.h"
#include "world/Platform.h"
#include "world/ReoffsetObject.h"
#include "world/WorldCustomizer.h"
#include "world/WorldGenerator.h"

QUOR_COMPONENT(Game);

namespace {

constexpr int32_t LoopLength = GameVars::LoopEnd - GameVars::LoopStart;

// The cover of a reset; none without an interface.
GuiView* FadeView() {
  GuiViews* views = Gui::Views();
  return views ? views->Fade.Get() : nullptr;
}

// Shows or hides the cover animated and waits while it plays.
quor::Routine PlayFade(bool show) {
  if (GuiView* fade = FadeView()) {
    if (show) fade->ShowAnimated();
    else fade->HideAnimated();
  }
  // Looks the cover up again in each frame, so an interface that disappears during the wait ends
  // it.
  for (GuiView* fade = FadeView(); fade && fade->IsPlaying(); fade = FadeView()) co_await quor::NextFrame();
}

// Unlocks through the achievements' manager when the scene has one.
template <class F>
void Achieve(F unlock) {
  if (Achievements::AchievementManager::HasInstance()) unlock(Achievements::AchievementManager::Instance());
}

// The counters of the head-up display; nothing without an interface.
void PlayOnComboCounter(const char* sequence) {
  GuiViews* views = Gui::Views();
  if (ComboCounterView* combo = views ? views->ComboCounter.Get() : nullptr) combo->Play(sequence);
}

// Only tells the display; the callers have put the coins into the save before.
void CountOnCreditCounter(int32_t amount) {
  GuiViews* views = Gui::Views();
  if (CreditCounterView* counter = views ? views->CreditCounter.Get() : nullptr) counter->Count(amount);
}

// The instance authored for this kind of device.
StartTutorialView* StartTutorialOfDevice() {
  GuiViews* views = Gui::Views();
  if (!views) return nullptr;
  if (Gui::AndroidTV()) return views->StartTutorialAndroidTV.Get();
  if (Gui::AppleTV()) return views->StartTutorialAppleTV.Get();
  return views->StartTutorial.Get();
}

}  // namespace

void Game::Fields(quor::FieldVisitor& f) {
  f("CurrentLander", CurrentLander);
  f("DefaultPlatform", DefaultPlatform);
  f("DefaultCoin", DefaultCoin);
  f("DefaultFloat", DefaultFloat);
  f("DefaultPlant", DefaultPlant);
  f("DefaultSmallPlant", DefaultSmallPlant);
  f("MainCamera", MainCamera);
  f("CurrentSelfieCamera", CurrentSelfieCamera);
  f("ComposeCamera", ComposeCamera);
  f("CharacterCamera", CharacterCamera);
  f("Mixer", Mixer);
  f("Bounce", Bounce);
}

// Loading is only started here and goes on over later frames; Ready tells when it has come to its
// end.
void Game::OnWake() {
  FirebaseUtil::SetDefaults();
  StartRoutine(LoadRoutine());
  quor::Application::SetTargetFrameRate(60);
  GameTime::SetOriginalFixedDelta(quor::Time::FixedDeltaTime());
  quor::Application::SetAntiAliasing(4);
  UpdateSoundSetting();
  LoadGuiOnce();
  if (quor::Camera* compose = ComposeCamera.Get()) compose->GetObject().SetActive(false);
}

void Game::OnBegin() {
  UpdateSoundSetting();
  // The pending score stays saved until a post of it succeeds.
  Leaderboard::RetryPending();
}

void Game::LoadGuiOnce() {
  // Nothing to do on the root: asking for it loads the GUI scene when there is none yet.
  Gui::RunOnInstance(*this, [] {});
}

void Game::ShowIntro() {
  GuiViews* views = Gui::Views();
  if (GuiView* intro = views ? views->Intro.Get() : nullptr) intro->ShowAnimated();
}

void Game::SetCurrentCustomizer(WorldCustomizer* customizer) {
  // CustomizeAll takes no argument, so the new customizer has to be stored before the call.
  currentCustomizer_ = customizer;
  PropertyCustomizer::CustomizeAll();
}

bool Game::IsTryingCharacter() const { return SaveGame::Instance().IsTryingCharacter(); }

void Game::UpdateSoundSetting() { SetSoundSetting(SaveGame::Instance().SoundSetting()); }

void Game::SetSoundSetting(bool on) {
  if (Mixer) Mixer->SetFloat("masterVolume", on ? 0.0f : -100.0f);
}

// Eases time scale and pitch from their present values to the targets. It counts unscaled time,
// because the scale it changes would otherwise stretch the fade itself. Half way the ease stands
// at 0.5, so a fade from 1 to 0.2 has reached 0.6.
quor::Routine Game::FadeTime(float targetTimeScale, float targetPitch, float length) {
  quor::AudioMixer* mixer = nullptr;
  // The mixer is reached through the lander's explosion sound; without one only the time scale
  // fades.
  if (Lander* lander = CurrentLander.Get(); lander && lander->ExplosionSound && lander->ExplosionSound->Output) {
    mixer = &lander->ExplosionSound->Output->Mixer();
  }
  const double start = quor::Time::UnscaledElapsed();
  float startPitch = 1.0f;
  if (!mixer || !mixer->GetFloat("masterPitch", startPitch)) startPitch = 1.0f;
  const float startScale = GameTime::GetTimeScale(GameTime::SlowMoPriority::Tutorial);
  for (;;) {
    const float elapsed = static_cast<float>(quor::Time::UnscaledElapsed() - start);
    // Tested before the division, so a length of 0 goes straight to the targets.
    if (elapsed >= length) break;
    const float a = Tween::CubicEaseInOut(elapsed / length, 0.0f, 1.0f, 1.0f);
    GameTime::Slow(startScale + (targetTimeScale - startScale) * a, GameTime::SlowMoPriority::Tutorial);
    if (mixer) mixer->SetFloat("masterPitch", startPitch + (targetPitch - startPitch) * a);
    co_await quor::NextFrame();
  }
  // The last step inside the loop falls short of the end, so the exact targets are set here.
  GameTime::Slow(targetTimeScale, GameTime::SlowMoPriority::Tutorial);
  if (mixer) mixer->SetFloat("masterPitch", targetPitch);
}

// Each step builds on the one before: the saved platform is put in range before the lander is
// placed on it, the lander stands before milestones near it are sought, and Ready comes last, once
// the platform has an instance.
quor::Routine Game::LoadRoutine() {
  // Remote configuration starts at the end of the first consent pass, which has a time-out
  // of its own; this one counts from there.
  double deadline = quor::Time::UnscaledElapsed() + RemoteConfigurationTimeout;
  while (!(FirebaseInit::HasInstance() && FirebaseInit::Instance().ReadyToUse)) {
    if (PrivacyManager::HasInstance() && !PrivacyManager::Instance().Ready) {
      // Pushed forward in each frame while consent is still open, so the time the player takes
      // over it does not use up the time-out.
      deadline = quor::Time::UnscaledElapsed() + RemoteConfigurationTimeout;
    } else if (quor::Time::UnscaledElapsed() >= deadline) {
      const std::string stage = FirebaseInit::HasInstance() ? FirebaseInit::Instance().Stage() : "there is no FirebaseInit";
      quor::Log::Warning("Remote configuration is not ready after 10 s (" + stage + "); starting with its defaults");
      break;
    }
    co_await quor::NextFrame();
  }

  SaveGame& save = SaveGame::Instance();
  // The first call names the act and logs a wrong number; the second passes null, so the same
  // error is not logged twice.
  if (const int32_t platform = save.LanderPlatform(); PlatformOfTheWorld(platform, "starting") != platform) {
    save.SetLanderPlatform(PlatformOfTheWorld(platform, nullptr));
  }

  std::string character = save.CurrentCharacter();
  // A trial does not outlive the run: the character played before it comes back.
  if (save.IsTryingCharacter()) {
    character = save.PreviousCharacter();
    save.SetIsTryingCharacter(false);
  }
  co_await LoadCharacterCoroutine(character);

  // The marks are taken from the scenes really loaded, so the call below neither loads one twice
  // nor passes over one that is not there.
  for (auto& milestone : Milestones::List()) milestone.Loaded = quor::SceneManager::Get().IsLoaded(milestone.SceneName);
  co_await LoadMilestonesCoroutine(true);
  // The interface is part of a game ready to play; it loads over frames of its own.
  while (quor::SceneManager::Get().IsLoading("Gui")) co_await quor::NextFrame();

  for (;;) {
    // Read again in each frame, since the saved platform can change while the world is being
    // built.
    const int32_t n = save.LanderPlatform();
    if (WorldGenerator::HasInstance() && WorldGenerator::Instance().GetInstance(n)) {
      OnPlatform = true;
      Ready = true;
      // The lander was put down resting, so no contact lands it: a start on platform 1
      // greets the player as a landing there does.
      if (n == 1) Gui::RunOnInstance(*this, ShowIntro);
      co_return;
    }
    quor::Log::Info("Waiting...  " + std::to_string(n));
    co_await quor::NextFrame();
  }
}

void Game::LoadCharacter(const std::string& name) { StartRoutine(LoadCharacterCoroutine(name)); }

// Swaps lander and world scenes, keeping whichever is already in use. Input is off from the first
// line, and each of the three ways out switches it on again; a new early return must do so too.
// The name is taken by value because the routine outlives its caller's string.
quor::Routine Game::LoadCharacterCoroutine(std::string name) {
  if (GameInput::HasInstance()) GameInput::Instance().Enabled = false;
  const Character* character = Characters::ByName(name);
  if (!character) {
    quor::Log::Error("Character " + name + " not found");
    character = Characters::ByName(Characters::Instance().DefaultCharacter);
    if (!character) {
      quor::Log::Error("The roster has no default character; nothing to load");
      if (GameInput::HasInstance()) GameInput::Instance().Enabled = true;
      co_return;
    }
  }
  // Copied: the roster may be reloaded while this routine waits.
  const Character chosen = *character;
  Analytics::LogCharacterLoad(name);

  // Both scenes are loaded and checked before anything changes: a roster entry whose scene is
  // missing or broken leaves the working lander and world, and its id is not stored.
  auto& scenes = quor::SceneManager::Get();
  const std::string landerScene = Autopilots::SceneFor(chosen.SceneName());
  // Compares the scene name that SceneFor gives, so characters that share a lander scene need no
  // reload.
  const bool sameLander = CurrentLanderScene.IsValid() && CurrentLanderScene.Name() == landerScene;
  // Asked for together, the two end in the same frame, so the new lander never stands
  // awake in the old world. Polled rather than awaited (see LoadMilestonesCoroutine).
  if (!sameLander && !scenes.IsLoaded(landerScene) && !scenes.IsLoading(landerScene)) scenes.LoadAdditive(landerScene);
  WorldCustomizer* look = CurrentCustomizer();
  const bool sameWorld = look && scenes.SceneOf(look->GetObject()).Name() == chosen.World;
  if (!sameWorld && !scenes.IsLoaded(chosen.World) && !scenes.IsLoading(chosen.World)) scenes.LoadAdditive(chosen.World);
  // A new world costs at least one frame, even if its scene is loaded already; with the same world
  // the wait is only for a lander still loading.
  if (!sameWorld || scenes.IsLoading(landerScene)) {
    do {
      co_await quor::NextFrame();
    } while (scenes.IsLoading(landerScene) || scenes.IsLoading(chosen.World));
  }
  const quor::SceneHandle nextLander = sameLander ? CurrentLanderScene : scenes.GetByName(landerScene);
  quor::Object* landerRoot = nextLander.IsValid() ? nextLander.FirstRoot() : nullptr;
  Lander* lander = landerRoot ? landerRoot->GetComponent<Lander>() : nullptr;
  // With the same world this handle is empty and the customizer below is null, which is why the
  // later tests ask sameWorld first.
  const quor::SceneHandle nextWorld = sameWorld ? quor::SceneHandle{} : scenes.GetByName(chosen.World);
  quor::Object* worldRoot = nextWorld.IsValid() ? nextWorld.FirstRoot() : nullptr;
  WorldCustomizer* customizer = worldRoot ? worldRoot->GetComponent<WorldCustomizer>() : nullptr;
  if (!sameLander && !lander) {
    quor::Log::Error("The lander scene " + landerScene + (nextLander.IsValid() ? " has no Lander on its first root object"
                                                                                 : " could not be loaded"));
  }
  if (!sameWorld && !customizer) {
    quor::Log::Error("The world scene " + chosen.World + (nextWorld.IsValid()
                                                              ? " has no WorldCustomizer on its first root object"
                                                              : " could not be loaded"));
  }
  if ((!sameLander && !lander) || (!sameWorld && !customizer)) {
    quor::Log::Error("Character " + name + " is not loaded; the game goes on with what it has");
    // Whatever did load is dropped again, also a good lander whose world failed, so no second
    // lander is left beside the working one.
    if (!sameLander && nextLander.IsValid()) scenes.Unload(nextLander);
    if (!sameWorld && nextWorld.IsValid()) scenes.Unload(nextWorld);
    if (GameInput::HasInstance()) GameInput::Instance().Enabled = true;
    co_return;
  }
  SaveGame::Instance().SetCurrentCharacter(name);

  if (!sameLander) {
    // Scene handle, lander and autopilot are replaced together, so they keep describing the same
    // lander.
    if (CurrentLanderScene.IsValid() && CurrentLanderScene != nextLander) scenes.Unload(CurrentLanderScene);
    CurrentLanderScene = nextLander;
    CurrentLander = lander;
    Autopilots::Attach(*lander);
  }
  if (!sameWorld) {
    if (CurrentWorldScene.IsValid() && CurrentWorldScene != nextWorld) scenes.Unload(CurrentWorldScene);
    CurrentWorldScene = nextWorld;
    SetCurrentCustomizer(customizer);
    quor::Log::Info("Load customizer " + customizer->GetObject().Name());
    if (WorldGenerator::HasInstance()) WorldGenerator::Instance().ClearPrefabs();
  }

  // Done even if neither scene changed, so a load ends with the lander on the saved platform; the
  // camera jumps after it.
  PlaceLanderOnPlatform();
  if (MainCamera) MainCamera->JumpToTarget();
  if (GameInput::HasInstance()) GameInput::Instance().Enabled = true;
}

void Game::PlaceLanderOnPlatform() {
  Lander* lander = CurrentLander.Get();
  if (!lander) return;
  // The position is set first, because LanderPutBack reads it to decide on loop_.
  lander->GetTransform().SetPosition(lander->GetPositionInPlatform(SaveGame::Instance().LanderPlatform()));
  if (quor::RigidBody* body = lander->Rigidbody.Get()) body->SetVelocity(glm::vec3(0.0f));
  LanderPutBack();
}

// Raises the event after loop_ is settled, and also when there is no lander.
void Game::LanderPutBack() {
  const Lander* lander = CurrentLander.Get();
  // Behind the end again: a landing there is no new loop.
  if (lander && lander->GetTransform().Position().x + static_cast<float>(Offset) < static_cast<float>(GameVars::LoopEnd)) {
    loop_ = false;
  }
  PutBackEvent.Raise();
}

// Brings a number into 1 to LastPlatform, so 0 gives 1. An error is logged only if the number had
// to change and `what` names the act; null keeps it quiet.
int32_t Game::PlatformOfTheWorld(int32_t number, const char* what) {
  const int32_t fixed = std::clamp(number, 1, GameVars::LastPlatform);
  if (fixed != number && what) {
    quor::Log::Error("Platform " + std::to_string(number) + " is not a platform of the world; " + what + " on " +
                     std::to_string(fixed));
  }
  return fixed;
}

// Takes milestones from 1000 behind to 2000 ahead, both ends included. The second test looks
// across the loop's end: with the lander 100 before the end and a milestone 100 after the start, d
// is 200 - LoopLength, and adding LoopLength gives 200, which is inside.
bool Game::MilestoneInWindow(float d) {
  auto near = [](float v) { return v >= -1000.0f && v <= 2000.0f; };
  return near(d) || near(d + static_cast<float>(LoopLength));
}

// With `wait` it stays until the scenes it asked for are loaded, as start-up needs; without it the
// loads go on by themselves, as after a landing.
quor::Routine Game::LoadMilestonesCoroutine(bool wait) {
  const float landerX = CurrentLander ? CurrentLander->GetTransform().Position().x : 0.0f;
  std::vector<quor::SceneOperation> loads;
  for (auto& milestone : Milestones::List()) {
    if (milestone.Loaded) continue;
    // The centre is a world position, so Offset is taken off to compare it with the lander's scene
    // position: centre 5000, Offset 4200 and lander at 30 give 770.
    const float d = milestone.Bounds.Center.x - static_cast<float>(Offset) - landerX;
    if (!MilestoneInWindow(d)) continue;
    auto op = quor::SceneManager::Get().LoadAdditive(milestone.SceneName);
    // Set at the request, so a landing during the load does not ask again.
    milestone.Loaded = true;
    if (wait) loads.push_back(op);
  }
  if (!wait) co_return;
  // Polled here rather than in a predicate: a lambda that copies a local of a routine inside
  // a co_await expression is miscompiled by GCC 12 (the copy shares the local's storage).
  while (!std::all_of(loads.begin(), loads.end(), [](const quor::SceneOperation& op) { return op.IsDone(); })) {
    co_await quor::NextFrame();
  }
}

void Game::OnLaunch() {
  // This also holds back ArrivalStep until the next landing.
  OnPlatform = false;
  SaveGame& save = SaveGame::Instance();
  // The save still holds the platform being left, so this is a launch from the first platform in
  // the first loop.
  if (save.LanderPlatform() == 1 && save.Loop() == 0) {
    Gui::RunOnInstance(*this, [] {
      if (StartTutorialView* tutorial = StartTutorialOfDevice()) tutorial->DoTutorial();
    });
  }
  LaunchEvent.Raise();
}

// The reward must come before RecordLanding, which overwrites the saved platform and the tries it
// is measured by. Only a higher number is rewarded: landing on the same platform again, or on
// platform 1 after the loop's end, is recorded without a reward. Without a platform only the time
// and the flag are set.
void Game::OnLand(Platform* platform) {
  LandTime = static_cast<float>(quor::Time::Elapsed());
  if (!platform) {
    OnPlatform = true;
    return;
  }
  const int32_t number = platform->Index;
  if (number > SaveGame::Instance().LanderPlatform()) RewardNewPlatform(number);
  RecordLanding(number);
  SettleOn(*platform);
}

void Game::RewardNewPlatform(int32_t number) {
  // landTries_ counts the replays since the last recorded landing; RecordLanding sets it back to 0
  // afterwards.
  Analytics::LogLandPlatform(number, landTries_);
  // Combos and the skip-over bonus start after the first supply box.
  if (SaveGame::Instance().SupplyBoxCount() < 1) return;
  CountCombo();
  PaySkipOver(number);
}

void Game::CountCombo() {
  SaveGame& save = SaveGame::Instance();
  if (save.Combo() + 1 > save.BestCombo()) {
    // The special sequence plays once per run of combos, since BestedCombo stays set until a
    // replay clears it. A best of 4 or less is beaten with the ordinary one.
    PlayOnComboCounter(save.BestedCombo() || save.BestCombo() <= 4 ? "Count" : "HighScoreCount");
    save.SetBestedCombo(true);
  }
  save.SetCombo(save.Combo() + 1);
  const int32_t combo = save.Combo();
  // Equality is enough because the combo climbs by one per call.
  if (combo == save.TargetCombo()) RaiseComboTarget(combo);
  for (int32_t t : comboTargets_) {
    if (combo == t) Achieve([t](Achievements::AchievementManager& a) { a.Combo(t); });
  }
  Leaderboard::PostComboScore(combo);
}

void Game::RaiseComboTarget(int32_t combo) {
  SaveGame& save = SaveGame::Instance();
  const int32_t target = save.TargetCombo();
  // Takes the first entry above the target, so the table has to be in ascending order.
  auto next = std::find_if(comboTargets_.begin(), comboTargets_.end(), [target](int32_t t) { return t > target; });
  // Past the table the target doubles (720, 1440, ...).
  save.SetTargetCombo(next != comboTargets_.end() ? *next : 2 * target);
  save.SetTargetStartCombo(combo);
  PlayOnComboCounter("AchievementCount");
  StartRoutine(ComboBonus());
}

void Game::PaySkipOver(int32_t number) {
  SaveGame& save = SaveGame::Instance();
  const int32_t old = save.LanderPlatform();
  // Names the platform left, with a range of its own for each loop: platform 7 in loop 2 gives 7 +
  // 2 * LastPlatform. As platforms run from 1 to LastPlatform, no two share a key.
  const int32_t key = old + save.Loop() * GameVars::LastPlatform;
  auto skips = save.SkipOverPlatforms();
  // A platform left is paid for once, and reaching the very next one is no skip: from 7, landing
  // on 8 pays nothing and 9 may pay.
  if (std::find(skips.begin(), skips.end(), key) != skips.end() || number <= old + 1) return;
  if (AchievementMessage* toast = AchievementMessage::Find()) toast->ShowSkipOver();
  Achieve([](Achievements::AchievementManager& a) { a.SkipOver(); });
  Lander* lander = CurrentLander.Get();
  if (!lander) return;
  // Measured between the lander's resting places on the two platforms, not along the way flown.
  const float d = lander->GetPositionInPlatform(number).x - lander->GetPositionInPlatform(old).x;
  // The first range that holds the distance pays. If none does, the key is not stored, so a later
  // skip from the same platform can still pay.
  for (const CoinRange& range : GameVars::CoinsPerSkipOver) {
    if (range.Contains(d)) {
      save.SetCoins(save.Coins() + range.Coins);
      CountOnCreditCounter(range.Coins);
      skips.push_back(key);
      save.SetSkipOverPlatforms(skips);
      return;
    }
  }
}

void Game::RecordLanding(int32_t number) {
  SaveGame& save = SaveGame::Instance();
  landTries_ = 0;
  if (CurrentLander && CurrentLander->BounceCount > 0) Achieve([](Achievements::AchievementManager& a) { a.BounceAndLand(); });
  save.SetLanderPlatform(number);
  // OnFrame sets loop_ when the lander passes the loop's end, but the loop counts only with a
  // landing beyond it; being put back before the end clears the flag.
  if (loop_) {
    save.SetLoop(save.Loop() + 1);
    loop_ = false;
    Achieve([](Achievements::AchievementManager& a) { a.WinGame(); });
  }
  // Comes after platform and loop are both written, since it reads them from the save.
  RecordBest();
  if (save.LanderPlatform() == 1) ShowIntro();
}

void Game::RecordBest() {
  SaveGame& save = SaveGame::Instance();
  // The loop weighs more than the platform: platform 3 in loop 1 is further than platform 90 in
  // loop 0. An equal place is not further.
  const bool further = save.Loop() > save.MaxLoop() ||
                       (save.Loop() == save.MaxLoop() && save.LanderPlatform() > save.MaxLanderPlatform());
  if (!further) return;
  save.SetMaxLanderPlatform(save.LanderPlatform());
  save.SetMaxLoop(save.Loop());
  if (save.MaxLanderPlatform() % 100 == 0) {
    if (AchievementMessage* toast = AchievementMessage::Find()) toast->ShowPlatforms();
  }
}

void Game::SettleOn(Platform& platform) {
  // The number it was landed on, read before the platform and the origin shift react.
  const int32_t number = platform.Index;
  OnPlatform = true;
  // Rewards and the new platform are stored before anything else reacts to the landing.
  SaveGame::Instance().Save();
  if (Arrival::HasInstance()) Arrival::Instance().OnLand(&platform);
  platform.OnLand();
  // From here on the coins of this flight are kept, as a replay takes back only those still
  // listed.
  coinsPickedUp_.clear();
  Reoffset();
  StartRoutine(LoadMilestonesCoroutine(false));
  // Both sets and clears the flag, so fuel becomes limited again with the landing after the last
  // platform.
  if (CurrentLander) CurrentLander->InfiniteFuel = number == GameVars::LastPlatform;
  DoTicketTutorial();
  if (PositionServer::HasInstance()) {
    PositionServer::Instance().SendPosition();
    PositionServer::Instance().UpdateFriends();
  }
  // Raised last, when save, origin and flags are settled for the listeners.
  LandEvent.Raise();
}

quor::Routine Game::ComboBonus() {
  co_await quor::Seconds(1.3);
  SaveGame& save = SaveGame::Instance();
  save.SetCoins(save.Coins() + GameVars::CoinsPerComboTarget);
  CountOnCreditCounter(GameVars::CoinsPerComboTarget);
  // The landing's save came before the bonus: keep it too.
  save.Save();
}

// The coins count at once, but the coin stays listed until the next landing, so a replay can put
// it back and take its worth away.
void Game::PickedUpCoin(Coin* coin) {
  SaveGame& save = SaveGame::Instance();
  save.SetCoins(save.Coins() + GameVars::CoinsPerGrab());
  coinsPickedUp_.emplace_back(coin);
  CountOnCreditCounter(0);
}

void Game::PickedUpCow() {
  SaveGame& save = SaveGame::Instance();
  save.SetCows(save.Cows() + 1);
}

void Game::Replay(float wait) { StartRoutine(ReplayRoutine(wait)); }

// Undoes the failed flight in the save first, then puts the lander back: directly if the camera is
// near and the platform exists, otherwise under the cover.
quor::Routine Game::ReplayRoutine(float wait) {
  const int64_t frame = quor::Time::FrameCount();
  co_await quor::Seconds(wait);
  // A wait of 0 may end in the same frame, as for GoBackToPlatform; the caller's frame is let
  // finish first.
  if (quor::Time::FrameCount() == frame) co_await quor::NextFrame();
  SaveGame& save = SaveGame::Instance();
  ++landTries_;
  save.SetDeaths(save.Deaths() + 1);
  // Reported before the combo is set to 0 below.
  if (save.Combo() > 1) Analytics::LogCombo(save.Combo());
  save.SetTargetStartCombo(0);
  save.SetBestedCombo(false);
  save.SetCombo(0);
  for (auto& ref : coinsPickedUp_) {
    if (Coin* coin = ref.Get()) coin->Reset();
    // Outside the test on purpose: the worth was added for each entry, so it is taken back even
    // when the coin object is gone.
    save.SetCoins(save.Coins() - GameVars::CoinsPerGrab());
  }
  coinsPickedUp_.clear();
  save.Save();

  const bool platformExists =
      WorldGenerator::HasInstance() && WorldGenerator::Instance().GetInstance(save.LanderPlatform()) != nullptr;
  ::MainCamera* camera = MainCamera.Get();
  // Without a camera this is false, which leads to the covered reset.
  const bool near = camera && glm::distance(camera->Target(), camera->GetTransform().Position()) <= 100.0f;
  if (near && platformExists) {
    if (CurrentLander) CurrentLander->Reset();
    co_return;
  }
  co_await ResetCharacterAndCamera({});
}

// Covers the screen, runs `onFade` if there is one, resets the lander and uncovers again. Lander
// and camera are both on custom movement while the cover closes; the camera is released once it
// has jumped, the lander only after the cover has gone.
quor::Routine Game::ResetCharacterAndCamera(std::function<quor::Routine()> onFade) {
  ::MainCamera* camera = MainCamera.Get();
  if (CurrentLander) CurrentLander->CustomMovement = true;
  if (camera) camera->CustomMovement = true;
  co_await PlayFade(true);
  if (onFade) co_await onFade();
  if (CurrentLander) CurrentLander->Reset();
  // Fetched again, because frames have passed since the first look.
  if (camera = MainCamera.Get(); camera) {
    camera->JumpToTarget();
    camera->CustomMovement = false;
  }
  // Waits for the saved platform and the terrain, so the cover does not lift on an unfinished
  // world.
  for (;;) {
    const int32_t n = SaveGame::Instance().LanderPlatform();
    const bool ready = WorldGenerator::HasInstance() && WorldGenerator::Instance().GetInstance(n) &&
                       WorldGenerator::Instance().TerrainReady();
    if (ready) break;
    co_await quor::NextFrame();
  }
  co_await PlayFade(false);
  if (CurrentLander) CurrentLander->CustomMovement = false;
}

void Game::OnFrame() {
  SaveGame::Instance().Update();
  ArrivalStep();
  Lander* lander = CurrentLander.Get();
  if (!lander) return;
  // Single precision, as the positions themselves.
  const float x = lander->GetTransform().Position().x + static_cast<float>(Offset);
  // Carries the lander round the world: at LoopEnd + 3 the new Offset turns the same scene
  // position into LoopStart + 3. Flying back wraps only beyond 5 units before the start, so a
  // lander just carried over the end does not at once wrap the other way.
  if (x >= static_cast<float>(GameVars::LoopEnd)) {
    LoopReoffset(GameVars::LoopStart - GameVars::LoopEnd);
    // Only a note that the end was passed; RecordLanding counts the loop.
    loop_ = true;
  } else if (x < static_cast<float>(GameVars::LoopStart - 5)) {
    LoopReoffset(GameVars::LoopEnd - GameVars::LoopStart);
    loop_ = false;
  }
}

// Brings the scene back to the origin once the lander is further out than the threshold. With the
// lander at 1500.4 and Offset 4000, the amount is 1500 and Offset becomes 5500; what moves along
// by -1500 keeps its world position.
void Game::Reoffset() {
  Lander* lander = CurrentLander.Get();
  if (!lander) return;
  const float x = lander->GetTransform().Position().x;
  if (std::abs(x) <= static_cast<float>(ReoffsetThreshold)) return;
  // Whole units, so Offset adds up exactly and the fraction stays in the position.
  const int32_t amount = quor::Mathf::RoundToInt(x);
  Offset += amount;
  if (MainCamera) TransformExtensions::AbsoluteTranslate(MainCamera->GetTransform(), static_cast<float>(-amount), 0, 0);
  if (WorldGenerator::HasInstance()) WorldGenerator::Instance().Reoffset(amount);
  // A follower's shift never adds or removes followers.
  for (ReoffsetObject* follower : ReoffsetObject::ReoffsetObjects()) follower->Reoffset(amount);
}

void Game::LoopReoffset(int32_t delta) {
  Offset += delta;
  for (ReoffsetObject* follower : ReoffsetObject::ReoffsetObjects()) follower->Reoffset(delta);
}

// Ends in Replay, so going back also counts a death, ends the combo, returns the coins of this
// flight and saves.
void Game::GoBackToPlatform(int32_t number) {
  number = PlatformOfTheWorld(number, "going back");
  SaveGame& save = SaveGame::Instance();
  // A higher number lies in the loop before: from platform 3 in loop 1, going back to 90 means
  // platform 90 of loop 0. It has to be read before the saved platform is overwritten.
  if (number > save.LanderPlatform() && save.Loop() > 0) save.SetLoop(save.Loop() - 1);
  save.SetLanderPlatform(number);
  for (SelfieTrigger* spot : quor::Object::FindAll<SelfieTrigger>()) spot->Reset();
  Replay(0.0f);
}

void Game::OnApplicationPause(bool paused) {
  // Acts on the return from a pause, not on its start.
  if (!paused && WorldGenerator::HasInstance()) WorldGenerator::Instance().ClearOnPause();
}

void Game::OnApplicationFocus(bool focused) {
  if (focused && SaveGame::Instance().Coins() > GameVars::StandardLaunchCost) Analytics::LogEvent("ticket.gotfunds");
}

// Leaves out special characters, the default one and those that need more owned characters first.
// Owned ones stay in; DrawCharacter turns them down itself.
Character Game::ChooseRandomCharacter() {
  const int32_t owned = Characters::OwnedCount();
  const std::string& standard = Characters::Instance().DefaultCharacter;
  std::vector<Character> candidates;
  for (const Character& c : Characters::List()) {
    if (Characters::IsSpecial(c.Name) || c.Name == standard || c.MinPreviousCharacters > owned) continue;
    candidates.push_back(c);
  }
  return DrawCharacter(candidates, CurrentLanderScene.IsValid() ? CurrentLanderScene.Name() : std::string{});
}

// Draws evenly and rejects a character that is owned or flown now. `draws`, if given, receives the
// number of draws made.
Character Game::DrawCharacter(const std::vector<Character>& candidates, const std::string& currentLanderScene,
                              int* draws) {
  if (draws) *draws = 0;
  if (candidates.empty()) {
    // A roster without a drawable character still ends the trip.
    quor::Log::Error("The roster has no character a ticket can bring; the ship brings the default character");
    const Character* fallback = Characters::ByName(Characters::Instance().DefaultCharacter);
    return fallback ? *fallback : Character{};
  }
  const int n = static_cast<int>(candidates.size());
  for (int rejected = 0;; ++rejected) {
    const Character& c = candidates[static_cast<size_t>(quor::Random::Range(0, n))];
    if (draws) ++*draws;
    // Ends the loop when every candidate is owned: with 3 candidates, 30 rejections are allowed
    // and the 31st draw is taken unchecked.
    if (rejected >= 10 * n) return c;
    // Under an autopilot the lander scene flown is the character's scene with its pilot.
    const std::string scene = c.SceneName();
    const bool flown = scene == currentLanderScene || Autopilots::SceneFor(scene) == currentLanderScene;
    if (!flown && !Characters::IsOwned(c.Name)) return c;
  }
}

// The flag is cleared whether or not the hint was shown, so only the first landing after it was
// set can show it.
void Game::DoTicketTutorial() {
  SaveGame& save = SaveGame::Instance();
  if (TicketTutorial && !save.OnRoute() && save.TicketAvailable()) {
    GuiViews* views = Gui::Views();
    TutorialTicketView* hint = !views ? nullptr : Gui::TV() ? views->TutorialTicketAppleTV.Get() : views->TutorialTicket.Get();
    if (hint) hint->DoTutorial();
  }
  TicketTutorial = false;
}

// Wraps past the last platform: from LastPlatform itself the result is ArrivalPlatformsAhead.
int32_t Game::ArrivalPlatformFor(int32_t maxLanderPlatform) {
  const int32_t platform = maxLanderPlatform + GameVars::ArrivalPlatformsAhead;
  return platform > GameVars::LastPlatform ? platform - GameVars::LastPlatform : platform;
}

// Runs in each frame but acts once per ship, because it clears WaitingArrival. A ship that falls
// due during a flight waits until the lander stands on a platform.
void Game::ArrivalStep() {
  SaveGame& save = SaveGame::Instance();
  if (!save.WaitingArrival() || !OnPlatform) return;
  // The arrival time keeps whole seconds: a ship due now is due at once.
  if (quor::DateTime::Now() < save.LaunchArrivalTime()) return;
  std::string ship;
  std::optional<Character> character;
  // An event character goes before a drawn one; its ship is stored only if the roster knows the
  // character.
  if (const auto id = EventCharactersList::GetPendingEventCharacter(ship)) {
    if (const Character* event = Characters::ByName(*id)) {
      character = *event;
      save.SetArrivalShip(ship);
    } else {
      quor::Log::Error("The event character " + *id + " is not in the roster; the ship brings another");
    }
  }
  if (!character) character = ChooseRandomCharacter();
  save.SetArrivalCharacter(character->Name);
  save.SetArrivalPlatform(ArrivalPlatformFor(save.MaxLanderPlatform()));
  save.SetWaitingArrival(false);
  // Comes after the arrival's state has changed, so the notifications are planned from the new
  // one.
  if (LocalNotifications::HasInstance()) LocalNotifications::Instance().ReScheduleAll();
  save.Save();
  Analytics::LogEvent("ticket.arrive");
}
