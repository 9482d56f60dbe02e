#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/PlayGames.h"
#include "platform/services/Services.h"

namespace quor {

// The stand-in for the games account. The cloud is a folder of real files (by default
// "services/cloud" in the data folder; the setting "cloudFolder" names another, relative to
// "services" unless absolute): "<name>.bin" holds a saved game's bytes and "<name>.json" its
// description and total time played. The same files under "other-device" stand for a copy
// another device wrote; the next open settles the conflict by the open's policy.
//
// Knobs come from "services/playgames.json" (and tests): "signIn" ("success", "cancelled",
// "failed"), "delayFrames", and per operation ("authenticate", "open", "read", "commit",
// "achievement", "score", "screen") an object with "status" (a request status name, or
// "failure" for a report) and "delayFrames". What it was sent (achievements, best scores,
// screens opened) is kept in "services/playgames-state.json". Reports while signed out
// answer false and are not kept.
class PlayGamesService {
 public:
  enum class SignIn { Success, Cancelled, Failed };

  struct Operation {
    playgames::RequestStatus status = playgames::RequestStatus::Success;
    // Negative: the service's delayFrames.
    int delayFrames = -1;
  };

  struct Settings {
    SignIn signIn = SignIn::Success;
    int delayFrames = 1;
    std::map<std::string, Operation> operations;
    std::string cloudFolder;
  };

  // A saved game's files.
  struct CloudCopy {
    std::vector<uint8_t> data;
    std::string description;
    TimeSpan played;
  };

  struct Report {
    std::string id;
    double value = 0.0;
    bool accepted = false;
  };

  explicit PlayGamesService(Services& hub);

  Settings settings;
  CallJournal calls;

  void Configure(const playgames::ClientConfiguration& configuration);
  void SetDebugLog(bool on) { debugLog_ = on; }
  bool DebugLog() const { return debugLog_; }
  void Activate();
  bool Activated() const { return activated_; }
  bool SavedGamesEnabled() const { return savedGames_; }

  void Authenticate(std::function<void(bool)> done);
  void SignOut();
  bool Authenticated() const { return authenticated_; }

  void Open(const std::string& name, playgames::DataSource source, playgames::ConflictPolicy policy,
            std::function<void(playgames::RequestStatus, playgames::SavedGame)> done);
  void Read(const playgames::SavedGame& game, std::function<void(playgames::RequestStatus, std::vector<uint8_t>)> done);
  void Commit(const playgames::SavedGame& game, const playgames::SavedGameUpdate& update, std::vector<uint8_t> data,
              std::function<void(playgames::RequestStatus, playgames::SavedGame)> done);

  void ReportProgress(const std::string& id, double progress, std::function<void(bool)> done);
  void ShowAchievementsScreen();
  void ReportScore(int64_t score, const std::string& board, std::function<void(bool)> done);
  void ShowLeaderboardScreen(const std::string& board, std::function<void(playgames::ScreenStatus)> done);

  // The cloud folder and one saved game's files there (or another device's).
  std::string CloudFolder() const;
  std::optional<CloudCopy> ReadCopy(const std::string& name, bool otherDevice = false) const;
  // Written behind the frame: false only for a name that may not be written; a failure of
  // the disk is logged on the main thread later.
  bool WriteCopy(const std::string& name, const CloudCopy& copy, bool otherDevice = false) const;

  // Every report this run, in order, accepted or not.
  const std::vector<Report>& AchievementReports() const { return achievementReports_; }
  const std::vector<Report>& ScoreReports() const { return scoreReports_; }
  // What the account holds, over every run: achievement progress and best score by id.
  const std::map<std::string, double>& Achievements() const { return achievements_; }
  const std::map<std::string, int64_t>& BestScores() const { return bestScores_; }
  // The screens opened ("achievements", "leaderboard:<id>"), over every run.
  const std::vector<std::string>& ScreensOpened() const { return screens_; }

 private:
  Operation OperationOf(const std::string& name) const;
  int DelayOf(const Operation& op) const { return op.delayFrames >= 0 ? op.delayFrames : settings.delayFrames; }
  // The status an operation answers: its knob, else an authentication error while signed out.
  playgames::RequestStatus StatusOf(const Operation& op) const;
  std::string FileOf(const std::string& name, bool otherDevice, const char* extension) const;
  void LoadState();
  void SaveState() const;

  Services& hub_;
  bool debugLog_ = false;
  bool activated_ = false;
  bool savedGames_ = false;
  bool authenticated_ = false;
  std::vector<Report> achievementReports_;
  std::vector<Report> scoreReports_;
  std::map<std::string, double> achievements_;
  std::map<std::string, int64_t> bestScores_;
  std::vector<std::string> screens_;
};

}  // namespace quor
