/*
 * Checks how combo scores are posted and how a failed one is kept for later. A post that fails
 * leaves its score in the save as the best pending one, and RetryPending sends that score again
 * and clears it on success. Answers come some frames after the call, so each test lets frames pass
 * before it reads the save and the account's reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/SaveGame.h"
#include "platform/services/PlayGamesService.h"
#include "platform/services/Services.h"
#include "services/Leaderboard.h"
#include "support/EngineTest.h"

namespace quor::testing::leaderboard {

class LeaderboardTest : public EngineTest {
 protected:
  PlayGamesService& account() { return Services::Get().PlayGames(); }
  void SignedIn(bool in) {
    if (in) {
      // No callback is needed; two frames are enough for the account to answer.
      account().Authenticate(nullptr);
      Frames(2);
    } else {
      account().SignOut();
    }
  }
  std::vector<int64_t> Posted() {
    std::vector<int64_t> scores;
    for (auto& r : account().ScoreReports()) scores.push_back(static_cast<int64_t>(r.value));
    return scores;
  }
  int32_t Pending() { return SaveGame::Instance().BestPendingReportScore(); }
};

TEST_F(LeaderboardTest, FailedPostsKeepTheBestAsPendingUntilARetryOfItSucceeds) {
  struct Case {
    const char* what;
    int32_t pendingBefore;
    bool signedIn;
    std::vector<int32_t> posts;
    bool retry;
    int32_t pendingAfter;
    std::vector<int64_t> posted;
  };
  // In the first case 5, 8 and 3 all fail and the largest, 8, stays pending. A successful post of
  // 12 leaves a pending 8 alone, because only a retry clears it.
  const Case cases[] = {
      {"three posts fail", 0, false, {5, 8, 3}, false, 8, {5, 8, 3}},
      {"a lower failure keeps the higher", 9, false, {4}, false, 9, {4}},
      {"a success leaves an older pending score", 8, true, {12}, false, 8, {12}},
      {"a retry that succeeds clears it", 8, true, {}, true, 0, {8}},
      {"a retry that fails keeps it", 8, false, {}, true, 8, {8}},
      {"nothing pending is never posted", 0, true, {}, true, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    SaveGame::Instance().SetBestPendingReportScore(c.pendingBefore);
    SignedIn(c.signedIn);
    for (int32_t score : c.posts) Leaderboard::PostComboScore(score);
    if (c.retry) Leaderboard::RetryPending();
    Frames(3);
    EXPECT_EQ(Pending(), c.pendingAfter);
    EXPECT_EQ(Posted(), c.posted);
    // The account keeps a best score only from posts that reached it, so failed and empty cases
    // have nothing to look up.
    if (c.signedIn && !c.posted.empty()) {
      EXPECT_EQ(account().BestScores().at(Leaderboard::LeaderboardId), *std::max_element(c.posted.begin(), c.posted.end()));
    }
  }
}

TEST_F(LeaderboardTest, APendingScoreSurvivesAGameThatStopsBeforeTheRetryIsAnswered) {
  SaveGame::Instance().SetBestPendingReportScore(8);
  SaveGame::Instance().Save();
  Restart();
  // The answer takes 50 frames and the game stops after 5, so the retry is never confirmed. Were
  // the score cleared on sending, the save below would store 0 and lose the 8.
  account().settings.operations["score"].delayFrames = 50;
  SignedIn(true);
  Leaderboard::RetryPending();
  // Saved while the answer is on its way, then the game stops.
  SaveGame::Instance().Save();
  Frames(5);
  Restart();
  EXPECT_EQ(Pending(), 8);
  SignedIn(true);
  Leaderboard::RetryPending();
  Frames(3);
  EXPECT_EQ(Pending(), 0);
}

TEST_F(LeaderboardTest, TheScreenCallsBackWhateverItsStatus) {
  for (bool in : {true, false}) {
    SignedIn(in);
    bool called = false;
    Leaderboard::ShowLeaderboard([&] { called = true; });
    Frames(3);
    EXPECT_TRUE(called);
  }
  // One screen for two calls: signed out, none is opened, yet the callback still runs.
  EXPECT_EQ(account().ScreensOpened(), std::vector<std::string>{std::string("leaderboard:") + Leaderboard::LeaderboardId});
}

}  // namespace quor::testing::leaderboard
