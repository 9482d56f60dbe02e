#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SaveDocument.h"
#include "platform/app/DateTime.h"
#include "platform/app/Event.h"

// Everything that survives a restart: one document of text members, kept whole under
// "savegame" in the preferences store. Properties change the document in memory; whoever
// changes something that must last calls Save. Main thread only.
class SaveGame {
 public:
  static constexpr const char* PreferencesKey = "savegame";
  // Where unreadable saved text is kept aside for a person to look at: the newest under
  // BackupKey, older ones under BackupKey + "2" and + "3", each with the local time it was
  // kept under its key + BackupTimeSuffix.
  static constexpr const char* BackupKey = "savegameBackup";
  static constexpr const char* BackupTimeSuffix = "Time";
  static constexpr int KeptBackups = 3;
  // The key of the backup kept `age` backups ago (0 the newest).
  static std::string BackupKeyOf(int age);

  // The process-wide save, created on first use.
  static SaveGame& Instance();
  // Deletes every key of the preferences store, not only the save, then starts again empty.
  static void ClearSaveGame();
  // Drops the object, so the next use reads the store again (a restart, for tests).
  static void Forget();

  // A cloud copy with more play time was offered and is neither adopted nor refused yet.
  bool ThereIsANewerSave = false;
  // Raised by SetBestCombo.
  quor::Event<> OnBestComboChanged;

  int32_t LanderPlatform();
  void SetLanderPlatform(int32_t value);
  int32_t MaxLanderPlatform();
  void SetMaxLanderPlatform(int32_t value);
  int32_t Loop();
  void SetLoop(int32_t value);
  int32_t MaxLoop();
  void SetMaxLoop(int32_t value);
  int32_t Deaths();
  void SetDeaths(int32_t value);
  int32_t Launches();
  void SetLaunches(int32_t value);
  int32_t SupplyBoxCount();
  void SetSupplyBoxCount(int32_t value);
  int32_t Coins();
  // Crossing the ticket price sets or clears the game's ticket hint.
  void SetCoins(int32_t value);
  // A new list on every read.
  std::vector<int32_t> SkipOverPlatforms();
  void SetSkipOverPlatforms(const std::vector<int32_t>& value);
  int32_t Cows();
  void SetCows(int32_t value);
  int32_t Combo();
  // Raises the best combo when the new combo beats it.
  void SetCombo(int32_t value);
  int32_t BestCombo();
  int32_t BestPendingReportScore();
  void SetBestPendingReportScore(int32_t value);
  bool BestedCombo();
  void SetBestedCombo(bool value);
  int32_t TargetCombo();
  void SetTargetCombo(int32_t value);
  int32_t TargetStartCombo();
  void SetTargetStartCombo(int32_t value);
  quor::DateTime LaunchTime();
  void SetLaunchTime(quor::DateTime value);
  quor::DateTime LaunchArrivalTime();
  void SetLaunchArrivalTime(quor::DateTime value);
  bool SoundSetting();
  void SetSoundSetting(bool value);
  bool WaitingArrival();
  void SetWaitingArrival(bool value);
  int32_t ArrivalPlatform();
  void SetArrivalPlatform(int32_t value);
  std::string ArrivalCharacter();
  void SetArrivalCharacter(const std::string& value);
  std::string ArrivalShip();
  void SetArrivalShip(const std::string& value);
  // "Max" and the roster's two special characters are owned from the first start.
  bool CharacterOwned(const std::string& id);
  void SetCharacterOwned(const std::string& id, bool value);
  bool DisableRateUsView();
  void SetDisableRateUsView(bool value);
  bool DisableFacebookPrompt();
  void SetDisableFacebookPrompt(bool value);
  int32_t LastShowRateUsPlatform();
  void SetLastShowRateUsPlatform(int32_t value);
  int32_t LastFacebookPromptPlatform();
  void SetLastFacebookPromptPlatform(int32_t value);
  quor::DateTime SupplyBoxLandingTime();
  void SetSupplyBoxLandingTime(quor::DateTime value);
  std::string CurrentCharacter();
  void SetCurrentCharacter(const std::string& value);
  std::string PreviousCharacter();
  void SetPreviousCharacter(const std::string& value);
  bool IsTryingCharacter();
  void SetIsTryingCharacter(bool value);
  std::string LastTryCharacter();
  void SetLastTryCharacter(const std::string& value);
  quor::DateTime NextTryCharacterAt();
  void SetNextTryCharacterAt(quor::DateTime value);
  int32_t CharacterRepeatStreak();
  void SetCharacterRepeatStreak(int32_t value);
  std::string AndroidNotifications();
  void SetAndroidNotifications(const std::string& value);
  std::string PositionServerToken();
  void SetPositionServerToken(const std::string& value);
  bool HasAchieved(const std::string& name);
  void SetAchievement(const std::string& name);
  bool SelfieTutorialDone();
  void SetSelfieTutorialDone(bool value);

  // Derived, never stored.
  bool OnRoute();
  bool TicketAvailable();
  bool NeedsCoinsForTicket();
  bool CharacterArrived();
  bool DoubleCoins();
  int32_t CoinMultiplier();
  bool InstantArrival();
  // Seconds played over every run: the stored play time and this run's unsaved seconds.
  float PlayTime();

  // Adds the frame's scaled time to the play time; once a frame.
  void Update();
  // Folds the play time in, stores the whole document and has the store written in the
  // background (the frame does not wait for the disk; the end of the run does), then
  // hands the text to the cloud save when there is one (force overrides its guard against
  // overwriting a cloud copy with more play time).
  void Save(bool force = false);
  // Offered a cloud copy: kept when it has more play time than this save.
  void NewerGame(const std::string& text, quor::TimeSpan playTime);
  // Adopts the copy kept by NewerGame and stores it.
  void LoadNewerSave();

 private:
  SaveGame() = default;

  SaveDocument& Document();
  void Adopt(SaveDocument doc, const std::string& source);
  void KeepAside(const std::string& text);

  int32_t GetInt(const std::string& key, int32_t fallback);
  void SetInt(const std::string& key, int32_t value);
  bool GetBool(const std::string& key, bool fallback);
  void SetBool(const std::string& key, bool value);
  float GetFloat(const std::string& key, float fallback);
  void SetFloat(const std::string& key, float value);
  std::string GetText(const std::string& key, const std::string& fallback);
  void SetText(const std::string& key, const std::string& value);
  quor::DateTime GetDate(const std::string& key, quor::DateTime fallback);
  void SetDate(const std::string& key, quor::DateTime value);
  void SetBestCombo(int32_t value);

  bool loaded_ = false;
  std::string newerSave_;
  quor::TimeSpan newerSavePlaytime_;
  SaveDocument json_;
  float currentPlayTime_ = 0.0f;
};
