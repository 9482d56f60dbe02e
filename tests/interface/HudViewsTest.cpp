/*
 * Runs the fuel bar, credit counter, combo counter and off-screen inset against a real interface
 * scene and a minimal game. The fixture writes the save, loads the flight scene and then the
 * interface, and marks the game ready and on a platform. Tests then change the save, the lander or
 * the game and step frames, and the views pick the changes up. Rules that are plain functions,
 * such as rounding, progress and marker placement, are checked directly with tables of values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "interface/CharacterOffScreenView.h"
#include "interface/ComboCounterView.h"
#include "interface/CreditCounterView.h"
#include "interface/FuelBarView.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

// The real interface over a game that is ready, with a lander that has no body (it never
// moves; the tests set its fuel).
class HudViewsTest : public EngineTest {
 protected:
  // This registers the flight scene without loading it; Start does that once the save is filled
  // in. Some tests call TearDown and SetUp themselves to get a fresh engine for each case.
  void SetUp() override {
    EngineTest::SetUp();
    Scene("Flight", R"({"objects": [
        {"name": "Game", "components": [{"type": "quor.testing.GameWithoutStartUp", "CurrentLander": "Lander"}]},
        {"name": "Lander", "components": [{"type": "Lander", "MaxFuel": 1}]}]})");
  }
  // Starts the game on `platform` with `supplyBoxes` boxes opened so far.
  void Start(int platform, int supplyBoxes = 0) {
    // The save is written before either scene loads, so the views find these values when they
    // start. The flight scene goes first so that the game and its lander exist before the
    // interface.
    SaveGame& save = SaveGame::Instance();
    save.SetLanderPlatform(platform);
    save.SetSupplyBoxCount(supplyBoxes);
    SceneManager::Get().LoadNow("Flight");
    SceneManager::Get().LoadNow("Gui");
    Frames(1);
    Game::Instance().Ready = true;
    Game::Instance().OnPlatform = true;
  }
  // These helpers look the object up on each call, so they stay usable after a test has rebuilt
  // the engine, where a kept reference would dangle.
  Lander& TheLander() { return *Game::Instance().CurrentLander; }
  GuiViews& Views() { return *Gui::Views(); }
  FuelBarView& Fuel() { return *Views().FuelBar; }
  CreditCounterView& Coins() { return *Views().CreditCounter; }
  ComboCounterView& Combo() { return *Views().ComboCounter; }
  float FillScale() { return Fuel().GetTransform().Find("Content/FillPivot")->LocalScale().x; }
  float ComboBarScale() { return Combo().GetTransform().Find("Content/BarPivot")->LocalScale().x; }
  // Flies off: the bar comes in and follows the fuel.
  void TakeOff(float fuel) {
    TheLander().Fuel = fuel;
    Game::Instance().OnPlatform = false;
    Frames(40);
  }
};

TEST_F(HudViewsTest, TheFuelBarHidesOnPlatformOneWithAnEndlessTankOrWhenForced) {
  struct Case {
    bool forced, endless;
    int platform;
    bool hidden;
  };
  // The first row hides nothing, the next three turn on one reason each, and the last shows that
  // platform 2 is already past the limit.
  const std::vector<Case> cases = {
      {false, false, 3, false}, {true, false, 3, true}, {false, true, 3, true}, {false, false, 1, true}, {false, false, 2, false},
  };
  Start(3);
  for (const Case& c : cases) {
    Fuel().ForceHide = c.forced;
    TheLander().InfiniteFuel = c.endless;
    SaveGame::Instance().SetLanderPlatform(c.platform);
    EXPECT_EQ(Fuel().HideFuel(), c.hidden) << c.forced << c.endless << c.platform;
  }
}

TEST_F(HudViewsTest, TheBarFollowsTheFuelAndRefillsOverItsTimeWhenItHasToGo) {
  Start(3);
  TakeOff(0.4f);
  ASSERT_TRUE(Fuel().Visible);
  EXPECT_FLOAT_EQ(Fuel().LastFuel(), 0.4f);
  EXPECT_NEAR(FillScale(), 0.4f, 1e-4f) << "the clip is sampled at (1 - fuel) of its length";

  // The last platform gives an endless tank: the bar fills up before it goes.
  Game::Instance().OnPlatform = true;
  TheLander().InfiniteFuel = true;
  const float start = 0.4f;
  // At 60 frames a second the refill's first frame counts as 0 s, so frame 10 is 9/60 = 0.15 s and
  // frame 19 is 18/60 = 0.3 s. Halfway, the bar reads 0.4 + 0.6 x 0.5 = 0.7.
  const std::vector<std::pair<int, float>> refill = {
      {1, start}, {10, start + (1 - start) * 0.5f}, {19, 1.0f}};  // 0, 0.15 and 0.3 s into it
  int frame = 0;
  for (const auto& [at, fuel] : refill) {
    // The table holds absolute frames, so just the difference is stepped: 1, then 9, then 9.
    Frames(at - frame);
    frame = at;
    EXPECT_NEAR(Fuel().LastFuel(), fuel, 1e-3f) << "frame " << at;
  }
  Frames(60);
  EXPECT_FALSE(Fuel().Visible) << "it leaves after lingering";
}

TEST_F(HudViewsTest, AForcedHideSkipsTheRefill) {
  Start(3);
  TakeOff(0.25f);
  Fuel().ForceHide = true;
  // Thirty frames are more than the 19 a refill needs, so an unchanged 0.25 means that none took
  // place.
  Frames(30);
  EXPECT_FLOAT_EQ(Fuel().LastFuel(), 0.25f);
  EXPECT_FALSE(Fuel().Visible);
}

TEST_F(HudViewsTest, ATankOfNoSizeReadsEmpty) {
  Start(3);
  TheLander().MaxFuel = 0.0f;
  TheLander().Fuel = 0.0f;
  // Dividing here would be 0 / 0, which is not a number; the fraction has to come out as 0
  // instead.
  EXPECT_EQ(FuelBarView::FuelFraction(TheLander()), 0.0f);
  Game::Instance().OnPlatform = false;
  Frames(80);
  EXPECT_EQ(Fuel().LastFuel(), 0.0f);
  EXPECT_TRUE(Fuel().IsPlayingSequence("NoFuelLoop")) << "an empty tank blinks";
}

TEST_F(HudViewsTest, TheBarBringsTheCountersFromPlatformSevenOrAfterASupplyBox) {
  struct Case {
    int platform, boxes;
    bool counters;
  };
  // The rows sit on both sides of each limit: platform 6 without a box brings no counters, while
  // platform 7 alone or a single box does.
  for (const Case& c : std::vector<Case>{{6, 0, false}, {7, 0, true}, {6, 1, true}, {3, 2, true}}) {
    // Counters shown by an earlier case would still be there, so each case gets a new engine. The
    // test framework has already called SetUp once, hence TearDown first.
    TearDown();
    SetUp();
    Start(c.platform, c.boxes);
    TakeOff(0.9f);
    ASSERT_TRUE(Fuel().Visible);
    EXPECT_EQ(Coins().Visible, c.counters) << "platform " << c.platform << ", boxes " << c.boxes;
    EXPECT_EQ(Combo().Visible, c.counters) << "platform " << c.platform << ", boxes " << c.boxes;
  }
}

TEST_F(HudViewsTest, CountUpValuesRoundHalvesToEven) {
  struct Case {
    int coins, amount;
    float elapsed;
    int shown;
  };
  // The count runs from coins - amount to coins over half a second, so 150 and 50 give 125 at 0.25
  // s. The last two rows land on halves: 100.5 shows 100 and 101.5 shows 102.
  const std::vector<Case> cases = {
      {150, 50, 0.0f, 100}, {150, 50, 0.25f, 125}, {150, 50, 0.5f, 150}, {101, 1, 0.25f, 100}, {102, 1, 0.25f, 102},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CreditCounterView::CountValue(c.coins, c.amount, c.elapsed), c.shown) << c.coins << " " << c.elapsed;
  }
}

TEST_F(HudViewsTest, ASecondGainDuringACountUpMovesBothEnds) {
  SaveGame::Instance().SetCoins(100);
  Start(7);
  Frames(1);
  EXPECT_EQ(Coins().LastCredits(), 100) << "the first frame writes the balance";
  // The counter is shown beforehand because Count on a hidden one plays the intro first, which
  // would delay the numbers.
  Coins().Show();
  SaveGame::Instance().SetCoins(150);
  Coins().Count(50);
  std::vector<int> shown;
  for (int f = 0; f < 60; ++f) {
    // The second gain arrives after 15 frames, a quarter of a second into the first count. The
    // number shown must neither jump back nor stop at 150.
    if (f == 15) {
      SaveGame::Instance().SetCoins(200);
      Coins().Count(50);
    }
    Frames(1);
    shown.push_back(Coins().LastCredits());
  }
  EXPECT_LT(shown[5], 150);
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]) << "frame " << i;
  EXPECT_LT(shown[40], 200) << "still counting half a second after the second gain";
  EXPECT_EQ(shown.back(), 200);
  EXPECT_FALSE(Coins().Animating());
}

TEST_F(HudViewsTest, ACoinPickedUpWhileTheCounterIsHiddenShowsItWithItsIntro) {
  Start(7);
  ASSERT_FALSE(Coins().Visible);
  // Even an amount of 0 has to bring the counter in.
  Coins().Count(0);
  EXPECT_TRUE(Coins().Visible);
  EXPECT_TRUE(Coins().IsPlayingSequence("Intro"));
  Frames(30);
  EXPECT_TRUE(Coins().IsPlayingSequence("Count") || !Coins().IsPlaying()) << "then the count plays";
}

TEST_F(HudViewsTest, ALostComboCountsDownAtAStepPerTwentiethUpToASecond) {
  struct Case {
    int from;
    int frames;  // of counting down
  };
  // At 60 frames a second a step takes 3 frames: 4 steps take 12 and 20 take 60. A combo of 30
  // would need 90 but is held to one second, and a combo of 1 drops without a countdown.
  for (const Case& c : std::vector<Case>{{20, 60}, {4, 12}, {30, 60}, {1, 0}}) {
    TearDown();
    SetUp();
    SaveGame& save = SaveGame::Instance();
    save.SetCombo(c.from);
    save.SetTargetStartCombo(0);
    // The target is kept above the combo, so the bar starts partly filled, at 20/60 or 4/6 for
    // example, and its fall to 0 can be seen.
    save.SetTargetCombo(c.from >= 6 ? 60 : 6);
    Start(7);
    Frames(2);
    ASSERT_EQ(Combo().LastCombo(), c.from);
    save.SetCombo(0);
    int frames = 0;
    // This frame lets the view notice the lost combo and is not counted. The limit of 200 in the
    // loop keeps a countdown that fails to end from hanging the test.
    Frames(1);
    while (Combo().Animating() && frames < 200) {
      Frames(1);
      ++frames;
    }
    EXPECT_NEAR(frames, c.frames, 1) << "from " << c.from;
    EXPECT_EQ(Combo().LastCombo(), 0);
    EXPECT_EQ(ComboBarScale(), 0.0f) << "the bar shows 0 too";
  }
  EXPECT_FLOAT_EQ(ComboCounterView::CountDownSeconds(20, 0), 1.0f);
  EXPECT_FLOAT_EQ(ComboCounterView::CountDownSeconds(4, 0), 0.2f);
}

TEST_F(HudViewsTest, TheComboBarShowsTheWayToTheNextTargetEvenWhenTheTargetsAreEqual) {
  struct Case {
    int c, start, target;
    float progress;
  };
  // Progress is (c - start) / (target - start), held between 0 and 1: 9 gives 3/6, 3 would be
  // negative and gives 0, and 14 would pass 1. Equal targets would divide by zero and give 0.
  for (const Case& k : std::vector<Case>{{9, 6, 12, 0.5f}, {12, 6, 12, 1.0f}, {3, 6, 12, 0.0f}, {14, 6, 12, 1.0f}, {6, 6, 6, 0.0f}}) {
    EXPECT_FLOAT_EQ(ComboCounterView::Progress(k.c, k.start, k.target), k.progress) << k.c << " " << k.start << " " << k.target;
  }
}

TEST_F(HudViewsTest, TheInsetShowsOnTheEdgeOfThePictureAndItsMarkerStaysInside) {
  struct Case {
    glm::vec3 viewport;
    bool inside;
  };
  // Both coordinates must lie strictly between 0 and 1, so a point exactly on an edge already
  // counts as outside.
  for (const Case& c : std::vector<Case>{{{0.5f, 0.5f, 10}, true},
                                         {{0.0f, 0.5f, 10}, false},
                                         {{1.0f, 0.5f, 10}, false},
                                         {{0.5f, 0.0f, 10}, false},
                                         {{0.5f, 1.0f, 10}, false},
                                         {{0.999f, 0.001f, 10}, true},
                                         {{-3.0f, 2.0f, 10}, false}}) {
    EXPECT_EQ(CharacterOffScreenView::InPicture(c.viewport), c.inside) << c.viewport.x << " " << c.viewport.y;
  }
  const Bounds plane(glm::vec3(0, 10, 0), glm::vec3(40, 20, 0));  // x -20..20, y 0..20
  // A margin of 2 leaves x from -18 to 18 and y from 2 to 18. Each coordinate is clamped on its
  // own and z passes through unchanged.
  EXPECT_EQ(CharacterOffScreenView::MarkerPoint({30, 25, 1}, plane, 2), glm::vec3(18, 18, 1));
  EXPECT_EQ(CharacterOffScreenView::MarkerPoint({-30, 5, 1}, plane, 2), glm::vec3(-18, 5, 1));
  // Here x runs from -1.5 to 1.5, so the margins cross: the lower limit becomes 0.5 and the upper
  // -0.5. The lower limit wins.
  const Bounds narrow(glm::vec3(0, 10, 0), glm::vec3(3, 20, 0));
  EXPECT_EQ(CharacterOffScreenView::MarkerPoint({9, 5, 0}, narrow, 2).x, 0.5f) << "a plane narrower than the margins";
}

}  // namespace
}  // namespace quor::testing
