#include <gtest/gtest.h>

#include <optional>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "platform/input/InputInjection.h"
#include "platform/input/KeyCode.h"
#include "positions/LanderFlight.h"
#include "positions/TerrainProfile.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"
#include "world/Coin.h"
#include "world/WorldGenerator.h"

namespace quor::testing::mainroad {

// The real game, booted headless from its first scene, flown with scripted keys.
class MainRoadTest : public EngineTest {
 protected:
  // Frames as long as the game's physics step, so that a flight plan's steps are frames and
  // the flight runs at the step the game ships with.
  EngineConfig Config() const override {
    EngineConfig c;
    c.virtualFrame = Time::DefaultPhysicsStep;
    return c;
  }

  // Runs frames until the game is ready; the number of frames it took, or -1.
  int Boot() {
    const int frames = BootFromSplash(engine());
    WithoutStartTutorial();
    return frames;
  }

  Game& game() { return Game::Instance(); }
  Lander& lander() { return *Game::Instance().CurrentLander; }
  glm::vec3 DeckTop(int n) const {
    return WorldGenerator::Instance().GetInstancePosition(n) + glm::vec3(static_cast<float>(Game::Instance().Offset), 0, 0);
  }

  // A plan from the deck of platform `from` to the deck of `to`, over our terrain.
  std::optional<tools::Flight> Plan(int from, int to) {
    tools::FlightModel model;
    model.Step = Time::FixedDeltaTime();
    model.FuelSteps = 100;
    const tools::FlightPlanner planner(model);
    const glm::vec3 a = DeckTop(from), b = DeckTop(to);
    tools::TerrainProfile terrain;
    terrain.Build(a.x - 20.0f, b.x + 20.0f, {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}, 2);
    return planner.Find({a.x, a.y}, {b.x, b.y}, terrain);
  }

  void Keys(bool left, bool right) {
    if (left != left_) left ? InputInjection::KeyDown(KeyCode::LeftArrow) : InputInjection::KeyUp(KeyCode::LeftArrow);
    if (right != right_) right ? InputInjection::KeyDown(KeyCode::RightArrow) : InputInjection::KeyUp(KeyCode::RightArrow);
    left_ = left;
    right_ = right;
  }

  // Launches and replays the plan into the keys, step by step; without `brake` the last burn
  // is left out. Then lets the lander come to rest (or die). `track` gets the lander's
  // absolute position after every frame.
  void Fly(const tools::FlightPlan& plan, bool brake = true, std::vector<glm::vec3>* track = nullptr) {
    auto note = [&] {
      if (track) track->push_back(lander().GetTransform().Position() + glm::vec3(static_cast<float>(game().Offset), 0, 0));
    };
    // The right arrow launches from the platform; the lander takes off in the frame that
    // reads it. The thrust read in one frame moves the lander in the next frame's physics
    // step, and a key must be let go before it fires its thruster, so the right thruster
    // misses the first step of the plan.
    InputInjection::KeyDown(KeyCode::RightArrow);
    Frames(1);
    InputInjection::KeyUp(KeyCode::RightArrow);
    const int burn = plan.Climb + plan.Push;
    const int brakeFrom = burn + plan.Coast;
    auto thrust = [&](int step, bool& l, bool& r) {
      const bool both = step < plan.Climb || (brake && step >= brakeFrom && step < brakeFrom + plan.Brake);
      l = both || (step >= plan.Climb && step < burn);
      r = both;
    };
    bool l = false, r = false;
    thrust(1, l, r);
    Keys(l, false);
    Frames(1);
    note();
    for (int step = 2; step < brakeFrom + plan.Brake + 1; ++step) {
      thrust(step, l, r);
      Keys(l, r);
      Frames(1);
      note();
    }
    Keys(false, false);
    for (int frame = 0; frame < 600 && !game().OnPlatform && !lander().IsDead; ++frame) {
      Frames(1);
      note();
    }
  }

  bool left_ = false, right_ = false;
};

TEST_F(MainRoadTest, BootsFromTheSplashToRestOnPlatformOne) {
  const int frames = Boot();
  ASSERT_GT(frames, 0) << "the game never became ready";
  EXPECT_LT(frames, 120);
  EXPECT_TRUE(game().OnPlatform);
  EXPECT_EQ(SaveGame::Instance().LanderPlatform(), 1);
  const glm::vec3 rest = lander().GetPositionInPlatform(1);
  EXPECT_NEAR(lander().GetTransform().Position().x, rest.x, 1e-3f);
  EXPECT_NEAR(lander().GetTransform().Position().y, rest.y, 1e-3f);
  EXPECT_TRUE(SceneManager::Get().IsLoaded("MaxLander"));
  EXPECT_TRUE(SceneManager::Get().IsLoaded("DefaultWorld"));
  EXPECT_TRUE(SceneManager::Get().IsLoaded("Gui"));
  Frames(60);
  EXPECT_FALSE(SceneManager::Get().IsLoaded("Splash")) << "the splash fades and goes";
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(MainRoadTest, FliesToPlatformTwoLandsAndSavesThenCrashesAndIsPutBack) {
  ASSERT_GT(Boot(), 0);
  Frames(30);
  auto first = Plan(1, 2);
  ASSERT_TRUE(first) << "no flight from platform 1 to 2";
  Fly(first->Plan);
  ASSERT_FALSE(lander().IsDead);
  ASSERT_TRUE(game().OnPlatform);
  EXPECT_EQ(SaveGame::Instance().LanderPlatform(), 2);
  EXPECT_NEAR(lander().GetTransform().Position().x, 0.0f, 0.51f) << "the origin moved to the lander";
  // The document on disk says so too.
  Restart();
  EXPECT_EQ(SaveGame::Instance().LanderPlatform(), 2);
  EXPECT_EQ(SaveGame::Instance().Combo(), 0) << "no combo before the first supply box";
  const int coinsAfterLanding = SaveGame::Instance().Coins();

  ASSERT_GT(Boot(), 0);
  Frames(30);
  auto second = Plan(2, 3);
  ASSERT_TRUE(second) << "no flight from platform 2 to 3";
  const int deathsBefore = SaveGame::Instance().Deaths();
  Fly(second->Plan, /*brake=*/false);
  ASSERT_TRUE(lander().IsDead) << "without its last burn the lander should crash";
  const int coinsInFlight = SaveGame::Instance().Coins() - coinsAfterLanding;
  EXPECT_GT(coinsInFlight, 0) << "the flight to platform 3 passes its coins";
  // The first hard crash onto platform 3 brings the landing hint, in slow motion.
  for (int frame = 0; frame < 3000 && !game().OnPlatform; ++frame) Frames(1);
  ASSERT_TRUE(game().OnPlatform) << "put back on its platform";
  EXPECT_FALSE(lander().IsDead);
  EXPECT_EQ(SaveGame::Instance().LanderPlatform(), 2);
  EXPECT_EQ(SaveGame::Instance().Deaths(), deathsBefore + 1);
  EXPECT_EQ(SaveGame::Instance().Coins(), coinsAfterLanding) << "the failed flight's coins are taken back";
  const glm::vec3 rest = lander().GetPositionInPlatform(2);
  EXPECT_NEAR(lander().GetTransform().Position().x, rest.x, 1e-3f);
  for (Coin* coin : Object::FindAll<Coin>()) EXPECT_FALSE(coin->Collected()) << "collectable again";
}

TEST_F(MainRoadTest, AFlightAfterAShiftOfTheOriginFollowsTheSamePathAsOneWithoutIt) {
  // Started on platform 2, the origin has not moved yet.
  SaveGame::Instance().SetLanderPlatform(2);
  SaveGame::Instance().Save();
  Restart();
  ASSERT_GT(Boot(), 0);
  Frames(30);
  ASSERT_EQ(game().Offset, 0);
  auto plan = Plan(2, 3);
  ASSERT_TRUE(plan);
  std::vector<glm::vec3> atOrigin;
  Fly(plan->Plan, true, &atOrigin);
  ASSERT_EQ(SaveGame::Instance().LanderPlatform(), 3);

  // Started on platform 1 and landed on 2, the origin has moved to the lander.
  Restart();
  SaveGame::Instance().SetLanderPlatform(1);
  ASSERT_GT(Boot(), 0);
  Frames(30);
  auto first = Plan(1, 2);
  ASSERT_TRUE(first);
  Fly(first->Plan);
  ASSERT_EQ(SaveGame::Instance().LanderPlatform(), 2);
  ASSERT_NE(game().Offset, 0);
  Frames(30);
  std::vector<glm::vec3> shifted;
  Fly(plan->Plan, true, &shifted);
  ASSERT_EQ(SaveGame::Instance().LanderPlatform(), 3);

  const size_t n = std::min(atOrigin.size(), shifted.size());
  ASSERT_GT(n, 60u);
  float worst = 0.0f;
  for (size_t i = 0; i < n; ++i) worst = std::max(worst, glm::length(atOrigin[i] - shifted[i]));
  EXPECT_LT(worst, 1e-3f) << "absolute positions (local x plus Offset) agree frame by frame";
}

}  // namespace quor::testing::mainroad
