/*
 * Pins the tuning values of GameVars: the coin ranges for skipped platforms, the loop and platform
 * limits, the reminder times and the coins per grab. The coins per grab follow the saved game, so
 * that test runs in the engine fixture.
 */
#include <gtest/gtest.h>

#include "core/GameVars.h"
#include "core/SaveGame.h"
#include "support/EngineTest.h"

namespace quor::testing::gamevars {

// The skip-over bonus as the landing pays it: the first entry whose range holds the distance.
int32_t SkipOverCoins(int32_t distance) {
  for (const CoinRange& range : GameVars::CoinsPerSkipOver) {
    if (range.Contains(distance)) return range.Coins;
  }
  return 0;
}

TEST(GameVarsTest, SkipOverBoundsAreExclusive) {
  const std::pair<int32_t, int32_t> cases[] = {{-5, 0}, {0, 0}, {1, 3},     {22, 3},    {23, 0},
                                               {24, 9}, {9999, 9}, {10000, 0}, {10001, 0}};
  // 23 lies on the border of two ranges and pays nothing, while 22 pays 3 and 24 pays 9.
  for (const auto& [distance, coins] : cases) EXPECT_EQ(SkipOverCoins(distance), coins) << distance;
}

TEST(GameVarsTest, LoopAndTimes) {
  EXPECT_EQ(GameVars::LoopEnd - GameVars::LoopStart, 130731);
  EXPECT_EQ(GameVars::LastPlatform, 10001);
  EXPECT_EQ(GameVars::TimeToSupplyBoxNotification.TotalHours(), 6.0);
  EXPECT_EQ(GameVars::TryCharacterDuration.TotalSeconds(), 30.0);
  EXPECT_EQ(GameVars::Reminders[0].TotalDays(), 1.0);
  EXPECT_EQ(GameVars::Reminders[1].TotalDays(), 5.0);
  EXPECT_EQ(GameVars::Reminders[2].TotalDays(), 14.0);
}

class GameVarsSaveTest : public EngineTest {};

TEST_F(GameVarsSaveTest, CoinsPerGrabFollowTheDoubleCoinCharacter) {
  EXPECT_EQ(GameVars::CoinsPerGrab(), 2);
  // A fresh save owns Golden, hence the 2 above.
  SaveGame::Instance().SetCharacterOwned("Golden", false);
  EXPECT_EQ(GameVars::CoinsPerGrab(), 1);
}

}  // namespace quor::testing::gamevars
