#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/DateTime.h"

// The game's view of the platform's games account: sign-in, the saved games in the cloud,
// achievements and leaderboards. Each call goes to the running engine's stand-in and every
// answer comes later, on the main thread; without an engine a call answers failure at once.
namespace quor::playgames {

enum class RequestStatus { Success = 1, TimeoutError = -1, InternalError = -2, AuthenticationError = -3, BadInputError = -4 };
const char* RequestStatusName(RequestStatus status);
std::optional<RequestStatus> RequestStatusNamed(const std::string& name);

enum class DataSource { CacheOrNetwork, NetworkOnly };
enum class ConflictPolicy { LongestPlaytime, MostRecentlySaved };

// How a screen of the account closed.
enum class ScreenStatus { Valid = 1, InternalError = -2, NotAuthorized = -3, Timeout = -5, UserClosed = -6 };

struct ClientConfiguration {
  bool savedGames = false;
};

// One saved game as the service describes it.
struct SavedGame {
  std::string name;
  std::string description;
  TimeSpan totalTimePlayed;
  bool open = false;
};

struct SavedGameUpdate {
  std::optional<std::string> description;
  std::optional<TimeSpan> playedTime;
};

void Configure(const ClientConfiguration& configuration);
void SetDebugLog(bool on);
void Activate();
bool Activated();

// Signs the player in; the answer says whether it succeeded.
void Authenticate(std::function<void(bool)> done);
void SignOut();
bool Authenticated();

// Opens a saved game by name, creating it when there is none, with conflicts between
// devices settled by the policy.
void OpenSavedGame(const std::string& name, DataSource source, ConflictPolicy policy,
                   std::function<void(RequestStatus, SavedGame)> done);
void ReadSavedGame(const SavedGame& game, std::function<void(RequestStatus, std::vector<uint8_t>)> done);
void CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update, std::vector<uint8_t> data,
                     std::function<void(RequestStatus, SavedGame)> done);

void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> done);
void ShowAchievementsScreen();
void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done);
void ShowLeaderboardScreen(const std::string& leaderboardId, std::function<void(ScreenStatus)> done);

}  // namespace quor::playgames
