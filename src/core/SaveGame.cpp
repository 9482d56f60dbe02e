/*
 * Keeps the player's progress as one document of named texts, loaded from the preferences at first
 * access. The typed getters and setters convert through SaveCodec and touch only the document in
 * memory; Save writes it to the preferences and, when there is a Google Play manager, hands it the
 * same text. A text that could not be read, or needed repair, is put aside under backup keys. A
 * cloud copy with more play time is first remembered by NewerGame and replaces the local document
 * only when LoadNewerSave runs.
 */
#include "core/SaveGame.h"

#include "collection/Characters.h"
#include "core/Game.h"
#include "core/GameVars.h"
#include "core/SaveCodec.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/storage/Preferences.h"
#include "platform/text/Culture.h"
#include "platform/app/RunState.h"
#include "services/GooglePlayManager.h"

using quor::DateTime;
using quor::Log;
using quor::Preferences;

namespace {

// The members that can fail to decode; every other kind reads as 0 when it is not a number.
const char* const DateKeys[] = {"launchTime", "launchArrivalTime", "supplyBoxLandingTime", "nextTryCharacterAt"};
constexpr const char* SkipOverKey = "skipOverPlatforms";

struct Loaded {
  std::unique_ptr<SaveGame> save;
};

std::unique_ptr<SaveGame>& TheSave() { return quor::RunState::Get<Loaded>().save; }

// An empty text counts as blank too, since nothing is found in it.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// A date as it reads back from the document: local, whole seconds.
DateTime ThroughText(DateTime value) {
  return SaveCodec::DecodeDate(SaveCodec::EncodeDate(value)).value_or(DateTime::MinValue());
}

std::string Owned(const std::string& id) { return "CharacterOwned[" + id + "]"; }
std::string Achievement(const std::string& name) { return "Achievement[" + name + "]"; }

}  // namespace

SaveGame& SaveGame::Instance() {
  auto& slot = TheSave();
  if (!slot) slot.reset(new SaveGame());
  return *slot;
}

// Destroys the object, so references from Instance must not outlive this call; the next Instance
// makes a new one.
void SaveGame::Forget() { TheSave().reset(); }

// The typed getters and setters reach the document through here, so whichever runs first triggers
// the load.
SaveDocument& SaveGame::Document() {
  if (loaded_) return json_;
  // Set before the work starts, so a call that came back here during the load would get json_ and
  // not load again.
  loaded_ = true;
  std::string text = Preferences::HasKey(PreferencesKey) ? Preferences::GetString(PreferencesKey) : "{}";
  std::optional<SaveDocument> doc;
  // A value of another kind leaves doc empty, so it is handled below like unreadable text: kept
  // aside, then replaced by an empty save.
  if (const std::string other = Preferences::GetOtherAsText(PreferencesKey); !other.empty()) {
    // Only hand-made data holds anything but a text here.
    text = other;
  } else {
    doc = SaveDocument::Parse(text);
  }
  // Blank text counts as having no save, without an error or a backup. A missing key has become
  // "{}" above, which parses to an empty document.
  if (!doc && !IsBlank(text)) {
    Log::Error("The saved game could not be read; the game starts from an empty save");
    KeepAside(text);
  }
  Adopt(doc ? std::move(*doc) : SaveDocument{}, text);
  return json_;
}

// Takes a document, first dropping what cannot be decoded, so every later read succeeds.
void SaveGame::Adopt(SaveDocument doc, const std::string& source) {
  bool damaged = false;
  for (const char* key : DateKeys) {
    const std::string* value = doc.Find(key);
    // A missing date is no damage; its getter supplies the default.
    if (!value || SaveCodec::DecodeDate(*value)) continue;
    Log::Error(std::string("The saved game's \"") + key + "\" is not a date (\"" + *value +
               "\"); it reads as its default");
    // Must follow the log line, because value points into the member that is erased here.
    doc.Erase(key);
    damaged = true;
  }
  if (const std::string* list = doc.Find(SkipOverKey)) {
    std::vector<int32_t> values;
    // For "3,x,5" the values become 3 and 5 and the answer is false, so the member is rewritten as
    // "3,5".
    if (!SaveCodec::DecodeIntList(*list, values)) {
      Log::Error(std::string("The saved game's \"") + SkipOverKey + "\" holds entries that are not numbers (\"" +
                 *list + "\"); they are left out");
      doc.Set(SkipOverKey, SaveCodec::EncodeIntList(values));
      damaged = true;
    }
  }
  // The backup gets the source text as it was before the repairs, and one backup covers all the
  // damage found. The repaired document itself is only in memory until something writes it.
  if (damaged) KeepAside(source);
  json_ = std::move(doc);
}

// Age 0 is the newest backup, under the plain key; age 1 adds "2" to the key and age 2 adds "3".
std::string SaveGame::BackupKeyOf(int age) {
  return age == 0 ? BackupKey : BackupKey + std::to_string(age + 1);
}

void SaveGame::KeepAside(const std::string& text) {
  // A save damaged the same way at every start is kept once.
  if (Preferences::HasKey(BackupKey) && Preferences::GetString(BackupKey) == text) return;
  // Works from the oldest slot down, so each text is copied on before its own slot is overwritten.
  // With three slots, age 1 moves to 2, then age 0 moves to 1, and what was at age 2 is dropped.
  for (int age = KeptBackups - 1; age > 0; --age) {
    const std::string older = BackupKeyOf(age), newer = BackupKeyOf(age - 1);
    if (!Preferences::HasKey(newer)) continue;
    Preferences::SetString(older, Preferences::GetString(newer));
    // The time moves along with its text, so the pair stays together.
    Preferences::SetString(older + BackupTimeSuffix, Preferences::GetString(newer + BackupTimeSuffix));
  }
  Preferences::SetString(BackupKey, text);
  Preferences::SetString(BackupKeyOf(0) + BackupTimeSuffix, SaveCodec::EncodeDate(DateTime::Now()));
  // Written out at once, and the result decides which message is logged.
  if (Preferences::Save()) {
    Log::Error(std::string("The saved text was kept under \"") + BackupKey + "\"");
  } else {
    Log::Error("The saved text could not be kept aside");
  }
}

// The fallback is for a missing member only. One that is present but not a number reads as 0, so a
// "targetCombo" of "abc" gives 0 and not 6.
int32_t SaveGame::GetInt(const std::string& key, int32_t fallback) {
  const std::string* value = Document().Find(key);
  return value ? SaveCodec::DecodeInt(*value) : fallback;
}
void SaveGame::SetInt(const std::string& key, int32_t value) { Document().Set(key, SaveCodec::EncodeInt(value)); }

// As with integers, unreadable text does not give the fallback: a "soundSetting" of "yes" reads as
// false, although its default is true.
bool SaveGame::GetBool(const std::string& key, bool fallback) {
  const std::string* value = Document().Find(key);
  return value ? SaveCodec::DecodeBool(*value) : fallback;
}
void SaveGame::SetBool(const std::string& key, bool value) { Document().Set(key, SaveCodec::EncodeBool(value)); }

float SaveGame::GetFloat(const std::string& key, float fallback) {
  const std::string* value = Document().Find(key);
  return value ? SaveCodec::DecodeFloat(*value) : fallback;
}
void SaveGame::SetFloat(const std::string& key, float value) { Document().Set(key, SaveCodec::EncodeFloat(value)); }

// Returns a copy, so the result stays good when the document changes afterwards.
std::string SaveGame::GetText(const std::string& key, const std::string& fallback) {
  const std::string* value = Document().Find(key);
  return value ? *value : fallback;
}
void SaveGame::SetText(const std::string& key, const std::string& value) { Document().Set(key, value); }

DateTime SaveGame::GetDate(const std::string& key, DateTime fallback) {
  const std::string* value = Document().Find(key);
  // The fallback takes the same trip through text as a stored date, so both have the same
  // precision.
  if (!value) return ThroughText(fallback);
  // A new date member belongs in DateKeys as well; without that, a damaged one would fall back
  // here with no log entry and no backup.
  return SaveCodec::DecodeDate(*value).value_or(ThroughText(fallback));
}
void SaveGame::SetDate(const std::string& key, DateTime value) { Document().Set(key, SaveCodec::EncodeDate(value)); }

int32_t SaveGame::LanderPlatform() { return GetInt("landerPlatform", 1); }
void SaveGame::SetLanderPlatform(int32_t value) { SetInt("landerPlatform", value); }
int32_t SaveGame::MaxLanderPlatform() { return GetInt("maxLanderPlatform", 1); }
void SaveGame::SetMaxLanderPlatform(int32_t value) { SetInt("maxLanderPlatform", value); }
int32_t SaveGame::Loop() { return GetInt("loop", 0); }
void SaveGame::SetLoop(int32_t value) { SetInt("loop", value); }
int32_t SaveGame::MaxLoop() { return GetInt("maxLoop", 0); }
void SaveGame::SetMaxLoop(int32_t value) { SetInt("maxLoop", value); }
int32_t SaveGame::Deaths() { return GetInt("deaths", 0); }
void SaveGame::SetDeaths(int32_t value) { SetInt("deaths", value); }
int32_t SaveGame::Launches() { return GetInt("launches", 0); }
void SaveGame::SetLaunches(int32_t value) { SetInt("launches", value); }
int32_t SaveGame::SupplyBoxCount() { return GetInt("supplyBoxCount", 0); }
void SaveGame::SetSupplyBoxCount(int32_t value) { SetInt("supplyBoxCount", value); }

int32_t SaveGame::Coins() { return GetInt("coins", 0); }
// The tutorial flag changes only when the balance crosses the ticket price. With a price of 100,
// going from 90 to 100 sets it, from 100 to 150 leaves it alone, and from 100 to 99 clears it.
void SaveGame::SetCoins(int32_t value) {
  // Read before the new balance is stored, or no crossing could be seen.
  const int32_t old = Coins();
  const int32_t price = GameVars::StandardLaunchCost;
  if (Game::HasInstance()) {
    if (old < price && value >= price) Game::Instance().TicketTutorial = true;
    if (old >= price && value < price) Game::Instance().TicketTutorial = false;
  }
  SetInt("coins", value);
}

std::vector<int32_t> SaveGame::SkipOverPlatforms() {
  std::vector<int32_t> values;
  // The answer can be ignored: Adopt has already rewritten a list with bad entries, and the setter
  // writes integers only.
  SaveCodec::DecodeIntList(GetText(SkipOverKey, ""), values);
  return values;
}
void SaveGame::SetSkipOverPlatforms(const std::vector<int32_t>& value) {
  SetText(SkipOverKey, SaveCodec::EncodeIntList(value));
}

int32_t SaveGame::Cows() { return GetInt("cows", 0); }
void SaveGame::SetCows(int32_t value) { SetInt("cows", value); }

int32_t SaveGame::Combo() { return GetInt("combo", 0); }
void SaveGame::SetCombo(int32_t value) {
  SetInt("combo", value);
  // Only a strictly higher combo moves the best: with a best of 7, a combo of 7 changes nothing
  // and 8 stores 8 and raises the event.
  if (Combo() > BestCombo()) SetBestCombo(Combo());
}
int32_t SaveGame::BestCombo() { return GetInt("bestCombo", 0); }
void SaveGame::SetBestCombo(int32_t value) {
  SetInt("bestCombo", value);
  // Raised after the value is stored, so listeners read the new best. It is raised on each call,
  // even when the value is the same.
  OnBestComboChanged.Raise();
}

int32_t SaveGame::BestPendingReportScore() { return GetInt("bestPendingReportScore", 0); }
void SaveGame::SetBestPendingReportScore(int32_t value) { SetInt("bestPendingReportScore", value); }
bool SaveGame::BestedCombo() { return GetBool("bestedCombo", false); }
void SaveGame::SetBestedCombo(bool value) { SetBool("bestedCombo", value); }
int32_t SaveGame::TargetCombo() { return GetInt("targetCombo", 6); }
void SaveGame::SetTargetCombo(int32_t value) { SetInt("targetCombo", value); }
int32_t SaveGame::TargetStartCombo() { return GetInt("targetStartCombo", 0); }
void SaveGame::SetTargetStartCombo(int32_t value) { SetInt("targetStartCombo", value); }
DateTime SaveGame::LaunchTime() { return GetDate("launchTime", DateTime::MaxValue()); }
void SaveGame::SetLaunchTime(DateTime value) { SetDate("launchTime", value); }
// The far-future default means that a wait with no stored arrival time never ends by the clock in
// CharacterArrived.
DateTime SaveGame::LaunchArrivalTime() { return GetDate("launchArrivalTime", DateTime::MaxValue()); }
void SaveGame::SetLaunchArrivalTime(DateTime value) { SetDate("launchArrivalTime", value); }
bool SaveGame::SoundSetting() { return GetBool("soundSetting", true); }
void SaveGame::SetSoundSetting(bool value) { SetBool("soundSetting", value); }
bool SaveGame::WaitingArrival() { return GetBool("waitingArrival", false); }
void SaveGame::SetWaitingArrival(bool value) { SetBool("waitingArrival", value); }
// A negative platform stands for none set; the ticket and route checks below test for that.
int32_t SaveGame::ArrivalPlatform() { return GetInt("arrivalPlatform", -1); }
void SaveGame::SetArrivalPlatform(int32_t value) { SetInt("arrivalPlatform", value); }
std::string SaveGame::ArrivalCharacter() { return GetText("arrivalCharacter", ""); }
void SaveGame::SetArrivalCharacter(const std::string& value) { SetText("arrivalCharacter", value); }
std::string SaveGame::ArrivalShip() { return GetText("arrivalShip", ""); }
void SaveGame::SetArrivalShip(const std::string& value) { SetText("arrivalShip", value); }

bool SaveGame::CharacterOwned(const std::string& id) {
  const Characters& roster = Characters::Instance();
  // These characters are owned by default only; a stored value still wins. The check for an empty
  // id keeps it from matching a roster entry that is itself empty.
  const bool ownedFromStart = id == "Max" || (!id.empty() && (id == roster.DoubleCoinCharacter ||
                                                              id == roster.InstantArrivalCharacter));
  return GetBool(Owned(id), ownedFromStart);
}
void SaveGame::SetCharacterOwned(const std::string& id, bool value) { SetBool(Owned(id), value); }

bool SaveGame::DisableRateUsView() { return GetBool("disableRateUsView", false); }
void SaveGame::SetDisableRateUsView(bool value) { SetBool("disableRateUsView", value); }
bool SaveGame::DisableFacebookPrompt() { return GetBool("disableFacebookPrompt", false); }
void SaveGame::SetDisableFacebookPrompt(bool value) { SetBool("disableFacebookPrompt", value); }
int32_t SaveGame::LastShowRateUsPlatform() { return GetInt("lastShowRateUsPlatform", -1000); }
void SaveGame::SetLastShowRateUsPlatform(int32_t value) { SetInt("lastShowRateUsPlatform", value); }
int32_t SaveGame::LastFacebookPromptPlatform() { return GetInt("lastFacebookPromptPlatform", -1000); }
void SaveGame::SetLastFacebookPromptPlatform(int32_t value) { SetInt("lastFacebookPromptPlatform", value); }
// Until a time is stored the default is taken afresh at each call, so it moves along with the
// clock.
DateTime SaveGame::SupplyBoxLandingTime() { return GetDate("supplyBoxLandingTime", DateTime::Now()); }
void SaveGame::SetSupplyBoxLandingTime(DateTime value) { SetDate("supplyBoxLandingTime", value); }
std::string SaveGame::CurrentCharacter() { return GetText("currentCharacter", Characters::Instance().DefaultCharacter); }
void SaveGame::SetCurrentCharacter(const std::string& value) { SetText("currentCharacter", value); }
std::string SaveGame::PreviousCharacter() {
  return GetText("previousCharacter", Characters::Instance().DefaultCharacter);
}
void SaveGame::SetPreviousCharacter(const std::string& value) { SetText("previousCharacter", value); }
bool SaveGame::IsTryingCharacter() { return GetBool("isTryingCharacter", false); }
void SaveGame::SetIsTryingCharacter(bool value) { SetBool("isTryingCharacter", value); }
std::string SaveGame::LastTryCharacter() { return GetText("lastTryCharacter", Characters::Instance().DefaultCharacter); }
void SaveGame::SetLastTryCharacter(const std::string& value) { SetText("lastTryCharacter", value); }
DateTime SaveGame::NextTryCharacterAt() { return GetDate("nextTryCharacterAt", DateTime::Now()); }
void SaveGame::SetNextTryCharacterAt(DateTime value) { SetDate("nextTryCharacterAt", value); }
int32_t SaveGame::CharacterRepeatStreak() { return GetInt("characterRepeatStreak", 0); }
void SaveGame::SetCharacterRepeatStreak(int32_t value) { SetInt("characterRepeatStreak", value); }
std::string SaveGame::AndroidNotifications() { return GetText("androidNotifications", ""); }
void SaveGame::SetAndroidNotifications(const std::string& value) { SetText("androidNotifications", value); }
std::string SaveGame::PositionServerToken() { return GetText("positionServerToken", ""); }
void SaveGame::SetPositionServerToken(const std::string& value) { SetText("positionServerToken", value); }
bool SaveGame::HasAchieved(const std::string& name) { return GetBool(Achievement(name), false); }
// Stores true only; there is no setter here that takes an achievement back.
void SaveGame::SetAchievement(const std::string& name) { SetBool(Achievement(name), true); }
bool SaveGame::SelfieTutorialDone() { return GetBool("selfieTutorialDone", false); }
void SaveGame::SetSelfieTutorialDone(bool value) { SetBool("selfieTutorialDone", value); }

bool SaveGame::OnRoute() { return WaitingArrival() && ArrivalPlatform() < 0; }
bool SaveGame::TicketAvailable() {
  return Coins() >= GameVars::StandardLaunchCost && !WaitingArrival() && ArrivalPlatform() < 0;
}
// Not the opposite of TicketAvailable: the two differ in the coin test, and both are false while a
// ship is awaited or an arrival platform is set.
bool SaveGame::NeedsCoinsForTicket() {
  return Coins() < GameVars::StandardLaunchCost && !WaitingArrival() && ArrivalPlatform() < 0;
}
// Arrival comes by the clock or by platform. With a highest platform of 12, an arrival platform of
// 12 counts as arrived and 13 not yet; the default of -1 stays below the default highest of 1.
bool SaveGame::CharacterArrived() {
  return (WaitingArrival() && DateTime::Now() > LaunchArrivalTime()) || ArrivalPlatform() >= MaxLanderPlatform();
}
bool SaveGame::DoubleCoins() { return CharacterOwned(Characters::Instance().DoubleCoinCharacter); }
int32_t SaveGame::CoinMultiplier() { return DoubleCoins() ? 2 : 1; }
bool SaveGame::InstantArrival() { return CharacterOwned(Characters::Instance().InstantArrivalCharacter); }
// The stored total plus the seconds counted since the last Save.
float SaveGame::PlayTime() { return GetFloat("PlayTime", 0.0f) + currentPlayTime_; }

void SaveGame::Update() { currentPlayTime_ += quor::Time::DeltaTime(); }

void SaveGame::Save(bool force) {
  // The running seconds must be added to the stored total before they are cleared. With 100 stored
  // and 5 running, 105 is written and PlayTime still answers 105 afterwards; the other way round,
  // the 5 would be lost.
  SetFloat("PlayTime", PlayTime());
  currentPlayTime_ = 0.0f;
  const std::string text = Document().Serialize();
  Preferences::SetString(PreferencesKey, text);
  Preferences::SaveInBackground();
  if (GooglePlayManager::HasInstance()) {
    GooglePlayManager::Instance().Save(text, quor::TimeSpan::FromSeconds(PlayTime()), force);
  }
}

// Only notes that a better copy exists; the current document stays in use until LoadNewerSave.
void SaveGame::NewerGame(const std::string& text, quor::TimeSpan playTime) {
  const std::optional<SaveDocument> copy = SaveDocument::Parse(text);
  Document();
  const std::string* copyPlayTime = copy ? copy->Find("PlayTime") : nullptr;
  if (!copyPlayTime) {
    Log::Warning("The cloud copy of the save is not a saved game; it is ignored");
    return;
  }
  const float local = PlayTime();
  const float theirs = SaveCodec::DecodeFloat(*copyPlayTime);
  // Written as a negation so that a play time that is not a number is turned down as well. Equal
  // times keep the local save.
  if (!(local < theirs)) return;
  const quor::Culture& invariant = quor::Culture::Invariant();
  Log::Info("greater playtime from internet " + invariant.FormatGeneral(local, 7) + " " +
            invariant.FormatGeneral(theirs, 7) + " " + invariant.FormatGeneral(playTime.TotalSeconds(), 15));
  ThereIsANewerSave = true;
  newerSave_ = text;
  newerSavePlaytime_ = playTime;
}

void SaveGame::LoadNewerSave() {
  std::optional<SaveDocument> copy = SaveDocument::Parse(newerSave_);
  // Loads the local save first if nothing has yet, so a damaged one is kept aside before it is
  // overwritten. It also marks the save as loaded, so a later access does not load over the
  // adopted copy.
  Document();
  Log::Info("greater playtime from internet");
  ThereIsANewerSave = false;
  if (!copy) {
    Log::Error("There is no readable cloud copy of the save to adopt; the local save stays");
    return;
  }
  // The play time comes from the value passed to NewerGame, plus 100 seconds. A copy reported at
  // 500 is stored as 600, which puts it ahead of the same copy with 500 in it, so NewerGame would
  // not pick that one again.
  copy->Set("PlayTime", SaveCodec::EncodeFloat(static_cast<float>(newerSavePlaytime_.TotalSeconds() + 100.0)));
  Adopt(std::move(*copy), newerSave_);
  // Writes the adopted document and not the received text, since the play time has changed and
  // Adopt may have repaired members.
  Preferences::SetString(PreferencesKey, json_.Serialize());
  Preferences::Save();
}

void SaveGame::ClearSaveGame() {
  // Clears the whole preference store, so the backups kept aside go too.
  Preferences::DeleteAll();
  // Flushed at once, or the old save would come back at the next start.
  Preferences::Save();
  SaveGame& save = Instance();
  // The same object is loaded again, so references from Instance stay valid. With the key gone,
  // Document starts from an empty save.
  save.loaded_ = false;
  save.Document();
}
