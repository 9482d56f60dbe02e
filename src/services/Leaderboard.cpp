#include "services/Leaderboard.h"

#include "core/SaveGame.h"
#include "platform/services/PlayGames.h"

namespace {

// A failure keeps the best failed score; on success `clearOnSuccess` clears the pending
// score when it is still the one posted.
void Post(int32_t score, bool clearOnSuccess) {
  quor::playgames::ReportScore(score, Leaderboard::LeaderboardId, [score, clearOnSuccess](bool success) {
    SaveGame& save = SaveGame::Instance();
    if (!success) {
      if (save.BestPendingReportScore() < score) save.SetBestPendingReportScore(score);
    } else if (clearOnSuccess && save.BestPendingReportScore() == score) {
      save.SetBestPendingReportScore(0);
    }
  });
}

}  // namespace

void Leaderboard::PostComboScore(int32_t score) { Post(score, false); }

void Leaderboard::RetryPending() {
  const int32_t pending = SaveGame::Instance().BestPendingReportScore();
  if (pending > 0) Post(pending, true);
}

void Leaderboard::ShowLeaderboard(std::function<void()> callback) {
  quor::playgames::ShowLeaderboardScreen(LeaderboardId, [callback = std::move(callback)](quor::playgames::ScreenStatus) {
    if (callback) callback();
  });
}

void Leaderboard::ShowLeaderboard() {
  ShowLeaderboard([] {});
}
