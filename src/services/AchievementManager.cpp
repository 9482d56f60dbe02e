/*
 * Keeps the earned achievements in the save under their names and reports them to Google Play
 * Games through an implementation object. ReportAllAchieved reloads the flags from the save and
 * hands them to Init, at the start and again when LoggedInNow fires; CheckBooleanAchievement deals
 * with a newly earned one. The save is the lasting record and the achieved map a working copy of
 * it.
 */
#include "services/AchievementManager.h"

#include "core/SaveGame.h"
#include "platform/app/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/PlayGames.h"
#include "services/GooglePlayManager.h"

QUOR_COMPONENT(Achievements::AchievementManager);

namespace Achievements {

namespace {

constexpr double Complete = 100.0;

// Null for a type without an id, such as Size. The pointer leads into a static map that is not
// changed after it is built, so it stays valid after the return.
const std::string* IdOf(AchievementType type) {
  const auto& ids = AndroidAchievements::Ids();
  const auto it = ids.find(type);
  return it == ids.end() ? nullptr : &it->second;
}

// The outcome is ignored here; a refused report gets its next chance when ReportAllAchieved runs
// again.
void Report(const std::string& id) { quor::playgames::ReportProgress(id, Complete, [](bool) {}); }

}  // namespace

// These strings are save keys: changing one would make an achievement already earned under the old
// name read as not earned. A new type needs a case here, or it falls through to "Size".
const char* NameOf(AchievementType type) {
  switch (type) {
    case AchievementType::SkipOver: return "SkipOver";
    case AchievementType::Combo6: return "Combo6";
    case AchievementType::Combo12: return "Combo12";
    case AchievementType::Combo24: return "Combo24";
    case AchievementType::Combo60: return "Combo60";
    case AchievementType::Combo120: return "Combo120";
    case AchievementType::Combo360: return "Combo360";
    case AchievementType::WinGame: return "WinGame";
    case AchievementType::AllSelfies: return "AllSelfies";
    case AchievementType::FirstSelfie: return "FirstSelfie";
    case AchievementType::BounceLand: return "BounceLand";
    case AchievementType::Size: return "Size";
  }
  return "Size";
}

void ImplementationBase::Init(const std::map<AchievementType, bool>&) {}
// The lone co_return makes this a coroutine, so the caller still gets a Routine to start, though
// it has nothing to do.
quor::Routine ImplementationBase::ShowAchievement(AchievementType) { co_return; }
void ImplementationBase::ReportSucceded(const std::string&) {}
void ImplementationBase::ShowAchievementUI(std::function<void()> callback) {
  if (callback) callback();
}
void ImplementationBase::PlatformAchieved(const std::vector<std::string>&) {}

// Built at the first call, so it does not depend on the order in which static objects are set up.
const std::map<AchievementType, std::string>& AndroidAchievements::Ids() {
  static const std::map<AchievementType, std::string> ids = {
      {AchievementType::SkipOver, "quor.achievement.skipover"},
      {AchievementType::Combo6, "quor.achievement.combo6"},
      {AchievementType::Combo12, "quor.achievement.combo12"},
      {AchievementType::Combo24, "quor.achievement.combo24"},
      {AchievementType::Combo60, "quor.achievement.combo60"},
      {AchievementType::Combo120, "quor.achievement.combo120"},
      {AchievementType::Combo360, "quor.achievement.combo360"},
      {AchievementType::WinGame, "quor.achievement.wingame"},
      {AchievementType::AllSelfies, "quor.achievement.allselfies"},
      {AchievementType::FirstSelfie, "quor.achievement.firstselfie"},
      {AchievementType::BounceLand, "quor.achievement.bounceland"},
  };
  return ids;
}

void AndroidImplementation::Init(const std::map<AchievementType, bool>& achieved) {
  for (const auto& [type, done] : achieved) {
    if (!done) continue;
    if (const std::string* id = IdOf(type)) Report(*id);
  }
}

quor::Routine AndroidImplementation::ShowAchievement(AchievementType type) {
  quor::Log::Info(std::string("Android Report Achievement ") + NameOf(type));
  if (const std::string* id = IdOf(type)) Report(*id);
  co_return;
}

void AndroidImplementation::ShowAchievementUI(std::function<void()>) { quor::playgames::ShowAchievementsScreen(); }

AchievementManager::AchievementManager() : implementation(std::make_unique<AndroidImplementation>()) {
  // Enters the types 0 to 10 as not earned, so the map is full before OnBegin reads the save; Size
  // itself stays out.
  for (int t = 0; t < static_cast<int>(AchievementType::Size); ++t) achieved[static_cast<AchievementType>(t)] = false;
}

AchievementManager::~AchievementManager() = default;

int32_t AchievementManager::AchievedCount() const {
  int32_t count = 0;
  for (const auto& [type, done] : achieved) count += done ? 1 : 0;
  return count;
}

void AchievementManager::OnBegin() {
  ReportAllAchieved();
  // The start's reports usually go out while the sign-in still runs, and are refused.
  if (GooglePlayManager::HasInstance()) {
    // The handler holds a bare this, so OnTeardown has to unsubscribe it before the object goes.
    signInSubscription_ = GooglePlayManager::Instance().LoggedInNow.Subscribe([this] { ReportAllAchieved(); });
  }
}

void AchievementManager::OnTeardown() {
  // -1 stands for no subscription. The other singleton may be gone by now, so it is looked for
  // again.
  if (signInSubscription_ >= 0 && GooglePlayManager::HasInstance()) {
    GooglePlayManager::Instance().LoggedInNow.Unsubscribe(signInSubscription_);
  }
  signInSubscription_ = -1;
}

void AchievementManager::ReportAllAchieved() {
  SaveGame& save = SaveGame::Instance();
  for (int t = 0; t < static_cast<int>(AchievementType::Size); ++t) {
    const auto type = static_cast<AchievementType>(t);
    // Overwrites the flag, so one that was set in the map but not in the save would be lost here.
    achieved[type] = save.HasAchieved(NameOf(type));
  }
  implementation->Init(achieved);
}

void AchievementManager::CheckBooleanAchievement(AchievementType type) {
  // Makes the achievement a one-time matter: a second combo of 12 stops here, with no save and no
  // report.
  if (achieved[type]) return;
  achieved[type] = true;
  // Saved before the report starts, so the achievement is kept even if the report is refused.
  SaveGame::Instance().SetAchievement(NameOf(type));
  StartRoutine(implementation->ShowAchievement(type));
}

void AchievementManager::Combo(int32_t combo) {
  // Only exact values count: 12 earns Combo12 and 13 earns nothing. A caller that went from 5
  // straight to 7 would pass Combo6 by.
  switch (combo) {
    case 6: Combo6(); break;
    case 12: Combo12(); break;
    case 24: Combo24(); break;
    case 60: Combo60(); break;
    case 120: Combo120(); break;
    case 360: Combo360(); break;
    default: break;
  }
}

// Whether the callback runs is up to the implementation: the base calls it at once,
// AndroidImplementation drops it.
void AchievementManager::ShowAchievementUI(std::function<void()> callback) { implementation->ShowAchievementUI(std::move(callback)); }

void AchievementManager::ReportSucceded(const std::string& id) { implementation->ReportSucceded(id); }

void AchievementManager::PlatformAchieved(const std::vector<std::string>& ids) {
  for (const std::string& id : ids) SaveGame::Instance().SetAchievement(id);
  implementation->PlatformAchieved(ids);
}

}  // namespace Achievements
