/*
 * Boots the game with an autopilot chosen and lets it fly from platform 1 to platform 2, once
 * looking ahead, once planning and once from a recorded flight. The fixture splits this into Boot
 * and FlyFromPlatformOne, and the outcome is read from SaveGame and the current lander. A further
 * test asks the planner directly about collisions while three landers are loaded. The last test
 * starts no engine: it compares scene files, so that the autopilot scenes keep in step with the
 * landers they copy.
 */
#include <gtest/gtest.h>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/AutoLander.h"
#include "flight/AutoLander2.h"
#include "flight/Autopilots.h"
#include "flight/Lander.h"
#include "platform/scene/Object.h"
#include "platform/storage/Content.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"

namespace quor::testing::autopilot {

// The real game, booted headless from its first scene with a developer autopilot at the controls.
class AutopilotRoadTest : public EngineTest {
 protected:
  // The choice comes before the boot because it decides which lander scene gets loaded.
  // CurrentLander is used only after this has returned true.
  bool Boot(Autopilots::Kind kind) {
    Autopilots::Choose(kind);
    return BootFromSplash(engine()) > 0;
  }
  // Runs until the save moves past platform 1 or the lander dies, for at most `seconds`.
  void FlyFromPlatformOne(float seconds) {
    // At 60 frames a second, 20 seconds are at most 1200 frames. Running out of time is not
    // reported here, so callers must check the platform and IsDead themselves.
    for (int frame = 0; frame < seconds * 60; ++frame) {
      Frames(1);
      if (SaveGame::Instance().LanderPlatform() != 1 || Game::Instance().CurrentLander->IsDead) break;
    }
    // Settled on the new platform.
    Frames(5);
  }
};

TEST_F(AutopilotRoadTest, TheLookAheadAutopilotLandsOnPlatformTwo) {
  ASSERT_TRUE(Boot(Autopilots::Kind::LookAhead));
  Lander& lander = *Game::Instance().CurrentLander;
  EXPECT_TRUE(lander.GetComponent<AutoLander>()) << "the character's lander scene carries it";
  EXPECT_EQ(SceneManager::Get().SceneOf(lander.GetObject()).Name(), "MaxLanderLookAhead");
  FlyFromPlatformOne(20);
  EXPECT_FALSE(lander.IsDead);
  EXPECT_EQ(SaveGame::Instance().LanderPlatform(), 2);
  EXPECT_EQ(SaveGame::Instance().Deaths(), 0);
}

TEST_F(AutopilotRoadTest, ThePlanningAutopilotLandsOnPlatformTwo) {
  ASSERT_TRUE(Boot(Autopilots::Kind::Plan));
  Lander& lander = *Game::Instance().CurrentLander;
  ASSERT_TRUE(lander.GetComponent<AutoLander2>());
  FlyFromPlatformOne(20);
  EXPECT_FALSE(lander.IsDead);
  EXPECT_EQ(SaveGame::Instance().LanderPlatform(), 2);
  EXPECT_EQ(SaveGame::Instance().Deaths(), 0);
  // The planner's log line is the evidence here: landing alone would not show that the plan itself
  // reached the target.
  EXPECT_TRUE(log.Contains("D=0 V=0 F=")) << "the plan flown ends in the target box, slow enough";
}

TEST_F(AutopilotRoadTest, ARecordedFlightFromTheAuthoredPlansLandsOnPlatformTwo) {
  ASSERT_TRUE(Boot(Autopilots::Kind::Plan));
  Lander& lander = *Game::Instance().CurrentLander;
  auto* pilot = lander.GetComponent<AutoLander2>();
  ASSERT_TRUE(pilot && pilot->RecordedFlightPlans) << "the planning lander scenes carry the recorded flights";
  ASSERT_FALSE(pilot->RecordedFlightPlans->List.empty());
  // The strategy has to be switched before the first frame of the flight, or the pilot would start
  // out planning and Evaluations would not stay 0.
  pilot->CurrentStrategy = AutoLander2::Strategy::PlayRecorded;
  FlyFromPlatformOne(20);
  EXPECT_FALSE(lander.IsDead);
  EXPECT_EQ(SaveGame::Instance().LanderPlatform(), 2);
  EXPECT_EQ(pilot->Evaluations(), 0) << "a recorded flight is flown as stored";
}

TEST_F(AutopilotRoadTest, ALandingPlanDoesNotCountTheTargetPlatformOnEveryLander) {
  ASSERT_TRUE(Boot(Autopilots::Kind::Plan));
  auto* pilot = Game::Instance().CurrentLander->GetComponent<AutoLander2>();
  ASSERT_TRUE(pilot);
  pilot->Init();
  const glm::vec3 target = pilot->TargetFor(1);
  // Together with the booted lander these make three, so a planner that recognised the platform
  // for just one character's lander would fail on the others.
  for (const char* scene : {"GoldenLander", "OrbeckLander"}) SceneManager::Get().LoadNow(scene);
  const auto landers = Object::FindAll<Lander>();
  ASSERT_EQ(landers.size(), 3u);
  pilot->UseFreefallAtFlightPlanEnd = false;
  for (Lander* lander : landers) {
    // One sample at the point itself.
    lander->LaunchForce = glm::vec3(0.0f);
    const AutoLander2::FlightPlan still({AutoLander2::Thrust(0, false, false)});
    EXPECT_FALSE(pilot->GetFlightPlanResult(*lander, target, still, target, nullptr).Collides()) << lander->GetObject().Name();
    // Resting on the deck the box does reach the platform: the test is live.
    const glm::vec3 resting = target - glm::vec3(0, pilot->TargetHeightOffset, 0);
    EXPECT_TRUE(pilot->GetFlightPlanResult(*lander, resting, still, target, nullptr).Collides()) << lander->GetObject().Name();
  }
}

}  // namespace quor::testing::autopilot

#include <fstream>

#include <nlohmann/json.hpp>

namespace quor::testing::autopilot {

// Six files are checked, two autopilots for each of three characters. Each must equal its base
// scene once the autopilot component is taken out.
TEST(AutopilotScenes, EachIsItsCharactersLanderSceneWithTheAutopilot) {
  auto read = [](const std::string& name) {
    std::ifstream in(Content::PathOf("scenes/" + name + ".json"));
    // With exceptions turned off, a file that is absent or malformed gives a discarded value,
    // which the asserts report by name.
    return nlohmann::json::parse(in, nullptr, false);
  };
  for (const char* character : {"MaxLander", "GoldenLander", "OrbeckLander"}) {
    const nlohmann::json base = read(character);
    ASSERT_FALSE(base.is_discarded()) << character;
    for (const auto& [suffix, type] : {std::pair{"LookAhead", "AutoLander"}, std::pair{"Plan", "AutoLander2"}}) {
      nlohmann::json carrying = read(std::string(character) + suffix);
      ASSERT_FALSE(carrying.is_discarded()) << character << suffix;
      // The autopilot must be the last component of the first object. If the path is absent, the
      // lookup yields null, which counts as empty and stops the test.
      auto& components = carrying["objects"][0]["components"];
      ASSERT_FALSE(components.empty());
      EXPECT_EQ(components.back()["type"], type) << character << suffix;
      // This edits the loaded copy through the reference, so the comparison below covers the whole
      // scene, not just this list.
      components.erase(components.size() - 1);
      EXPECT_EQ(carrying, base) << character << suffix << " is stale: run tools/make_landers.py";
    }
  }
}

}  // namespace quor::testing::autopilot
