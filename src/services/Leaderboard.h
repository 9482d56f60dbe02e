#pragma once

#include <cstdint>
#include <functional>

// The combo leaderboard of the games account. A post that fails is not lost: the best
// failed score waits in the save ("bestPendingReportScore") and is posted again at the next
// start and at the next sign-in. It stays in the save until a post of it succeeds, so a game
// that stops before the answer keeps it.
class Leaderboard {
 public:
  static constexpr const char* LeaderboardId = "quor.leaderboard.combo";

  static void PostComboScore(int32_t score);
  // Posts the pending score, if there is one; a success clears it.
  static void RetryPending();
  static void ShowLeaderboard(std::function<void()> callback);
  static void ShowLeaderboard();
};
