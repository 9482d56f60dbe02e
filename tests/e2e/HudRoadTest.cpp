/*
 * Checks that the fuel bar, coin counter and combo counter follow the state of the running game.
 * Boot writes a save, picks an autopilot and starts the game from it, so each test chooses its
 * situation through Boot's arguments. One test lets the autopilot fly, while the others report a
 * pickup or a landing to the game directly. The views animate, so their values are read only after
 * frames have run.
 */
#include <gtest/gtest.h>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/Autopilots.h"
#include "flight/Lander.h"
#include "interface/ComboCounterView.h"
#include "interface/CreditCounterView.h"
#include "interface/FuelBarView.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "interface/TextSource.h"
#include "platform/scene/Object.h"
#include "platform/text/TextMesh.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"
#include "world/Coin.h"
#include "world/Platform.h"
#include "world/WorldGenerator.h"

namespace quor::testing {
namespace {

// The real game, booted headless from its first scene with the save on a platform where the
// head-up display shows.
class HudRoadTest : public EngineTest {
 protected:
  bool Boot(int platform, int supplyBoxes, Autopilots::Kind kind = Autopilots::Kind::None) {
    SaveGame& save = SaveGame::Instance();
    save.SetLanderPlatform(platform);
    save.SetMaxLanderPlatform(platform);
    save.SetSupplyBoxCount(supplyBoxes);
    save.SetCoins(40);
    // The save is written and the autopilot chosen before the boot, so that the game starts with
    // both.
    save.Save();
    Autopilots::Choose(kind);
    return BootFromSplash(engine()) > 0;
  }
  GuiViews& Views() { return *Gui::Views(); }
  FuelBarView& Fuel() { return *Views().FuelBar; }
  CreditCounterView& Coins() { return *Views().CreditCounter; }
  ComboCounterView& Combo() { return *Views().ComboCounter; }
  static std::string Shown(GuiView& view, const char* path) {
    // The path is relative to the view, and an object with a TextMesh must exist there, since no
    // step of the chain is checked.
    return view.GetTransform().Find(path)->GetObject().GetComponent<TextMesh>()->GetText();
  }
};

TEST_F(HudRoadTest, TheFuelBarFallsWhileTheLanderThrusts) {
  ASSERT_TRUE(Boot(3, 1, Autopilots::Kind::LookAhead));
  Lander& lander = *Game::Instance().CurrentLander;
  float lowest = 1.0f;
  bool shown = false, settled = false;
  // Ends as soon as the save names another platform, or after 1200 frames if the lander never gets
  // there.
  for (int frame = 0; frame < 20 * 60 && SaveGame::Instance().LanderPlatform() == 3; ++frame) {
    Frames(1);
    if (Game::Instance().OnPlatform) continue;
    shown = shown || Fuel().Visible;
    // While it comes in, and for the frame after, the bar waits for its intro.
    const bool tracking = Fuel().Visible && !Fuel().IsPlayingSequence("Intro");
    // Two tracking frames in a row are required. In the first one after the intro the bar may not
    // have caught up with the tank, so comparing there would fail wrongly.
    if (tracking && settled) {
      EXPECT_NEAR(Fuel().LastFuel(), FuelBarView::FuelFraction(lander), 0.011f) << "frame " << frame;
      // Taken only from frames in which the bar was compared with the lander, so a low value
      // during the intro cannot satisfy the check below.
      lowest = std::min(lowest, Fuel().LastFuel());
    }
    settled = tracking;
  }
  EXPECT_TRUE(shown);
  EXPECT_LT(lowest, 0.9f) << "the thrust burnt fuel and the bar showed it";
  EXPECT_TRUE(Coins().Visible) << "after a supply box the counters come with the bar";
  EXPECT_EQ(SaveGame::Instance().LanderPlatform(), 4);
}

TEST_F(HudRoadTest, TheCoinCounterReachesTheNewBalanceAfterAPickup) {
  ASSERT_TRUE(Boot(3, 1));
  Frames(30);
  Coin* coin = Object::FindFirst<Coin>();
  ASSERT_NE(coin, nullptr);
  Game::Instance().PickedUpCoin(coin);
  // Read right after the pickup, so the counter is measured against what was really credited. Boot
  // saved 40 coins, so the balance must be above that.
  const int32_t balance = SaveGame::Instance().Coins();
  EXPECT_GT(balance, 40);
  EXPECT_TRUE(Coins().Visible) << "a pickup brings the counter in";
  // Gives the counter time to reach the balance, first in its own value and then in the text it
  // shows.
  Frames(60);
  EXPECT_EQ(Coins().LastCredits(), balance);
  EXPECT_EQ(Shown(Coins(), "Content/Coins"), std::to_string(balance));
}

TEST_F(HudRoadTest, TheComboCounterAfterTwoLandings) {
  // The supply box matters: no combo is counted before the first one.
  ASSERT_TRUE(Boot(7, 1));
  Frames(10);
  ASSERT_TRUE(WorldGenerator::HasInstance());
  // The save starts on platform 7, so these are the next two in order, and each landing adds one
  // to the combo.
  for (int n : {8, 9}) {
    Object* platform = WorldGenerator::Instance().GetInstance(n);
    ASSERT_NE(platform, nullptr) << n;
    Game::Instance().OnLaunch();
    Frames(5);
    Game::Instance().OnLand(platform->GetComponent<Platform>());
    Frames(40);
  }
  EXPECT_EQ(SaveGame::Instance().Combo(), 2);
  EXPECT_EQ(Combo().LastCombo(), 2);
  // Only the digit is looked for, so the text may carry other characters around the number.
  EXPECT_NE(Shown(Combo(), "Content/Combo").find('2'), std::string::npos) << Shown(Combo(), "Content/Combo");
}

}  // namespace
}  // namespace quor::testing
