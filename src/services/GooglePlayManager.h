#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "platform/app/DateTime.h"
#include "platform/app/Event.h"
#include "platform/routine/Routine.h"
#include "platform/services/PlayGames.h"

// Signs the player in to the games account and keeps a cloud copy of the save there: every
// local save is offered to it, and a copy read from the cloud is handed to the save once the
// game is ready, which offers it to the player when it holds more play time. Made by the
// first scene on an object of its own that outlives every scene load.
//
// Every answer of the account carries the sign-in generation it was asked in; a sign-in or
// a sign-out starts a new one, and an answer of an older one touches nothing.
class GooglePlayManager : public SingletonComponent<GooglePlayManager> {
 public:
  enum class PlayManagerState : int32_t {
    Uninitialized = 0,
    Activated = 1,
    LoggingIn = 2,
    LoggedIn = 3,
    Saving = 4,
    Loading = 5,
    Opening = 6,
    Size = 7,
  };
  static const char* StateName(PlayManagerState state);

  static constexpr const char* HAS_LOGGED_IN_KEY = "GooglePlayHasEverLoggedIn";
  static constexpr const char* DECLINED_LOGIN_KEY = "GooglePlayHasDeclinedLogIn";
  static constexpr const char* SavedGameName = "quorSave";
  static constexpr const char* SavedGameDescription = "Quor: Quor Save Game";
  // A cloud copy that could not be read is kept here (with the local time under + "Time")
  // for a person to look at, and never offered.
  static constexpr const char* RejectedCloudSaveKey = "GooglePlayRejectedCloudSave";
  static constexpr size_t RejectedKeptChars = 256 * 1024;

  PlayManagerState state = PlayManagerState::Uninitialized;
  bool saveEnabled = true;
  // Raised on every successful sign-in, after the flags are stored.
  quor::Event<> LoggedInNow;

  bool LoggedIn() const { return state > PlayManagerState::LoggingIn; }

  // Makes the object "GooglePlayManager" with the manager unless one exists.
  static void Create();
  void OnWake() override;
  void OnBegin() override;

  static bool HasDeclinedLogin();
  static bool HasEverLoggedIn();
  void Login();
  quor::Routine LoginAndLoad();
  void Logout();
  // Does nothing unless signed in and idle; never waits.
  void Save(const std::string& data, quor::TimeSpan playTime, bool force);
  void Load();

  // Starts a sign-in and load on the manager, if there is one.
  static void LoginAndReload();
  // Loads "Splash" alone; the manager lives on and the first scene runs again.
  static void ReloadSplash();

  // The save text as the cloud keeps it: UTF-16 little-endian, no byte-order mark.
  static std::vector<uint8_t> EncodeText(const std::string& text);
  // Nothing for an odd count of bytes or a lone surrogate.
  static std::optional<std::string> DecodeText(const std::vector<uint8_t>& bytes);

  uint64_t Generation() const { return generation_; }

 private:
  using Step = std::function<void(const quor::playgames::SavedGame&)>;
  void OpenSavedGame(Step step);
  void Commit(const quor::playgames::SavedGame& game, const std::string& data, quor::TimeSpan playTime, bool force);
  void Read(const quor::playgames::SavedGame& game);
  void Received(const std::vector<uint8_t>& bytes, quor::TimeSpan played);
  static void KeepAside(const std::string& text, const std::string& why);
  quor::Routine HandOver(std::string text, quor::TimeSpan played);
  // Whether an answer asked in generation `asked` may still act.
  bool Current(uint64_t asked, const char* what) const;

  uint64_t generation_ = 0;
};
