/*
 * Follows a change of character from the catalogue entry to the scenes in memory, the save and the
 * analytics event. An entry names a lander scene and a world scene; Game loads what differs from
 * the current pair and lets the old ones go once the new ones are there. Some tests call
 * LoadCharacter on a game without its start-up, while others store a save, restart and let the
 * real start-up choose. Loading takes several frames, so checks come after Frames.
 */
#include <gtest/gtest.h>

#include "collection/Characters.h"
#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/Services.h"
#include "support/EngineTest.h"
#include "support/GameWithoutStartUp.h"
#include "world/WorldCustomizer.h"

namespace quor::testing::characters {

class CharacterLoadTest : public EngineTest {
 protected:
  // The entries are paired so that each change isolates one case: Max to Twin changes only the
  // lander, Twin to Other changes both scenes, and the last two each have one scene that does not
  // exist. The counters watch the scene events, which show a reload even when the name stays the
  // same.
  void SetUp() override {
    EngineTest::SetUp();
    Overlay("resources/Characters.json", R"({"DefaultCharacter": "Max", "SerializeList": [
      {"Name": "Max", "Scene": "scenes/LanderA.json", "World": "WorldA"},
      {"Name": "Twin", "Scene": "scenes/LanderB.json", "World": "WorldA"},
      {"Name": "Other", "Scene": "scenes/LanderA.json", "World": "WorldB"},
      {"Name": "NoLander", "Scene": "scenes/Missing.json", "World": "WorldB"},
      {"Name": "NoWorld", "Scene": "scenes/LanderB.json", "World": "Nowhere"}]})");
    for (const char* lander : {"LanderA", "LanderB"}) {
      Scene(lander, std::string(R"({"objects": [{"name": ")") + lander + R"(", "components": [
        {"type": "quor.RigidBody", "UseGravity": false}, {"type": "Lander"}]}]})");
    }
    for (const char* world : {"WorldA", "WorldB"}) {
      Scene(world, std::string(R"({"objects": [{"name": ")") + world + R"(", "components": [{"type": "WorldCustomizer"}]}]})");
    }
    loads = 0;
    unloads = 0;
    SceneManager::Get().SceneLoaded().Subscribe([this](SceneHandle) { ++loads; });
    SceneManager::Get().SceneUnloaded().Subscribe([this](SceneHandle) { ++unloads; });
  }

  // The game's own scene raises a load event as well, so the counters are cleared after it and
  // then count only what LoadCharacter causes.
  Game& MakeGame() {
    Scene("G", R"({"objects": [{"name": "Game", "components": [{"type": "quor.testing.GameWithoutStartUp"}]}]})");
    SceneManager::Get().LoadNow("G");
    loads = unloads = 0;
    return Game::Instance();
  }
  // LoadCharacter returns before the scenes are in, and four frames are enough for the swap to
  // finish.
  void Load(Game& game, const std::string& name) {
    game.LoadCharacter(name);
    Frames(4);
  }

  int loads = 0;
  int unloads = 0;
};

TEST_F(CharacterLoadTest, AChangeOfCharacterSwapsOnlyTheScenesThatDiffer) {
  Game& game = MakeGame();
  Load(game, "Max");
  EXPECT_EQ(game.CurrentLanderScene.Name(), "LanderA");
  EXPECT_EQ(game.CurrentWorldScene.Name(), "WorldA");
  ASSERT_TRUE(game.CurrentLander);
  ASSERT_NE(game.CurrentCustomizer(), nullptr);
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(SaveGame::Instance().CurrentCharacter(), "Max");

  const SceneHandle world = game.CurrentWorldScene;
  Load(game, "Twin");
  EXPECT_EQ(game.CurrentLanderScene.Name(), "LanderB");
  // Comparing handles and not names proves that the world was never unloaded and loaded again.
  EXPECT_EQ(game.CurrentWorldScene, world) << "the same world stays";
  // Two loads for Max and one more for the new lander, with the old lander as the single unload.
  EXPECT_EQ(loads, 3);
  EXPECT_EQ(unloads, 1);
  EXPECT_FALSE(SceneManager::Get().IsLoaded("LanderA"));

  log.Clear();
  Load(game, "Twin");
  EXPECT_EQ(loads, 3) << "reloading the current character loads nothing";
  EXPECT_EQ(unloads, 1);
  EXPECT_FALSE(log.Contains("Load customizer")) << "and keeps the look and its objects";

  Load(game, "Other");
  EXPECT_EQ(game.CurrentLanderScene.Name(), "LanderA");
  EXPECT_EQ(game.CurrentWorldScene.Name(), "WorldB");
  EXPECT_FALSE(SceneManager::Get().IsLoaded("WorldA"));
}

TEST_F(CharacterLoadTest, AnUnknownCharacterLoadsTheDefaultAndStaysStored) {
  Game& game = MakeGame();
  Load(game, "Nobody");
  EXPECT_TRUE(log.Contains("Character Nobody not found"));
  EXPECT_EQ(game.CurrentLanderScene.Name(), "LanderA");
  // The stored name stays "Nobody" although Max's scenes are in use, unlike an entry with a
  // missing scene, which leaves the save untouched.
  EXPECT_EQ(SaveGame::Instance().CurrentCharacter(), "Nobody");
  // Analytics hears the id that was asked for, not the one loaded in its place.
  const auto& events = Services::Get().Analytics().Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "characterLoad");
  EXPECT_EQ(events[0].parameters, (AnalyticsService::Parameters{{"character", std::string("Nobody")}}));
}

TEST_F(CharacterLoadTest, AnEntryWhoseSceneIsMissingKeepsTheWorkingScenesAndIsNotStored) {
  Game& game = MakeGame();
  Load(game, "Max");
  const SceneHandle lander = game.CurrentLanderScene, world = game.CurrentWorldScene;
  // For NoLander the world WorldB can load and has to be released again; for NoWorld the same goes
  // for LanderB. The second round relies on the first having left Max fully in place.
  for (const char* broken : {"NoLander", "NoWorld"}) {
    SCOPED_TRACE(broken);
    log.Clear();
    Load(game, broken);
    EXPECT_TRUE(log.Contains(std::string("Character ") + broken + " is not loaded"));
    EXPECT_EQ(game.CurrentLanderScene, lander);
    EXPECT_EQ(game.CurrentWorldScene, world);
    ASSERT_TRUE(game.CurrentLander);
    EXPECT_TRUE(SceneManager::Get().IsLoaded("LanderA"));
    EXPECT_NE(game.CurrentCustomizer(), nullptr);
    EXPECT_EQ(SaveGame::Instance().CurrentCharacter(), "Max");
    EXPECT_FALSE(SceneManager::Get().IsLoaded("WorldB")) << "what loaded for it is let go";
    EXPECT_FALSE(SceneManager::Get().IsLoaded("LanderB"));
  }
}

TEST_F(CharacterLoadTest, AStartDuringATrialReturnsToThePreviousCharacter) {
  SaveGame& save = SaveGame::Instance();
  save.SetCurrentCharacter("Other");
  save.SetPreviousCharacter("Twin");
  // The save describes a trial that was cut off: Other is being tried and Twin is to come back. It
  // must be written before Restart, as the start-up reads it from storage.
  save.SetIsTryingCharacter(true);
  save.Save();
  Restart();
  // The real Game runs its start-up here. The two other components let it go on within a few
  // frames; a scene with Game alone waits for the time-out, as the last test shows.
  Scene("Start", R"({"objects": [{"name": "Game", "components": [{"type": "Game"}, {"type": "FirebaseInit"},
                                                                   {"type": "PrivacyManager"}]}]})");
  SceneManager::Get().LoadNow("Start");
  Frames(12);
  EXPECT_EQ(SaveGame::Instance().CurrentCharacter(), "Twin");
  EXPECT_FALSE(SaveGame::Instance().IsTryingCharacter());
  // Twin is the entry that uses LanderB, so the scene confirms that the restored name was also the
  // one loaded.
  EXPECT_EQ(Game::Instance().CurrentLanderScene.Name(), "LanderB");
}

TEST_F(CharacterLoadTest, ASavedPlatformOutsideTheWorldIsBroughtIntoRange) {
  SaveGame::Instance().SetLanderPlatform(20000);
  SaveGame::Instance().Save();
  Restart();
  Scene("Start", R"({"objects": [{"name": "Game", "components": [{"type": "Game"}, {"type": "FirebaseInit"},
                                                                   {"type": "PrivacyManager"}]}]})");
  SceneManager::Get().LoadNow("Start");
  Frames(8);
  // The corrected number replaces 20000 in the save too, not just in the current run.
  EXPECT_EQ(SaveGame::Instance().LanderPlatform(), 10001);
  EXPECT_TRUE(log.Contains("Platform 20000 is not a platform of the world; starting on 10001"));
}

TEST_F(CharacterLoadTest, WithoutRemoteConfigurationStartUpGoesOnAfterItsTimeOut) {
  Scene("Start", R"({"objects": [{"name": "Game", "components": [{"type": "Game"}]}]})");
  SceneManager::Get().LoadNow("Start");
  // At 60 frames a second this is 9 seconds, short of the 10 second limit. The next 120 frames
  // reach 11 seconds, which leaves one second for the default path to load the lander.
  Frames(60 * 9);
  EXPECT_FALSE(Game::Instance().CurrentLander) << "still waiting";
  Frames(60 * 2);
  EXPECT_TRUE(log.Contains("Remote configuration is not ready after 10 s"));
  EXPECT_TRUE(Game::Instance().CurrentLander);
}

}  // namespace quor::testing::characters
