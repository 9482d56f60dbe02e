/*
 * Plays whole starts of the game against a games account set up by files: a landing saved to the
 * cloud and fetched back, a sign-in declined, and the first scene run twice. Settings has to run
 * before Boot for its answer to count at that start. Restart stands for closing the game and
 * opening it again, and what a test expects afterwards shows which state outlives it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/Autopilots.h"
#include "flight/Lander.h"
#include "platform/scene/Object.h"
#include "platform/services/PlayGamesService.h"
#include "platform/services/Services.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "services/GooglePlayManager.h"
#include "services/NewerSave.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"

namespace quor::testing::cloudsave {

// The real game, booted headless from its first scene against the games account's stand-in.
class CloudSaveRoadTest : public EngineTest {
 protected:
  bool Boot() { return BootFromSplash(engine()) > 0; }
  PlayGamesService& account() { return Services::Get().PlayGames(); }
  void Settings(const std::string& json) {
    Files::CreateDirectories(Services::Folder());
    // An ASSERT in a helper leaves just the helper, so the test would go on to Boot with the
    // failure already recorded.
    ASSERT_TRUE(Files::WriteAtomic(Services::PathOf("playgames.json"), json));
  }
};

TEST_F(CloudSaveRoadTest, ALandingReachesTheCloudAndComesBackAfterTheSaveIsWiped) {
  Autopilots::Choose(Autopilots::Kind::LookAhead);
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(GooglePlayManager::Instance().LoggedIn()) << "signed in at the start";
  // Gives the autopilot at most 1200 frames to leave platform 1 in the save.
  for (int frame = 0; frame < 20 * 60 && SaveGame::Instance().LanderPlatform() == 1; ++frame) Frames(1);
  Frames(10);
  ASSERT_EQ(SaveGame::Instance().LanderPlatform(), 2);
  const auto cloud = account().ReadCopy(GooglePlayManager::SavedGameName);
  ASSERT_TRUE(cloud);
  const auto text = GooglePlayManager::DecodeText(cloud->data);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("\"landerPlatform\":\"2\""), std::string::npos) << *text;
  EXPECT_GT(cloud->played.TotalSeconds(), 1.0);

  // A new device, or a wiped one: no local save, the cloud as it was.
  Restart();
  // The settings in memory and the file both have to go, or the next start would begin on platform
  // 2 and have nothing to take from the cloud.
  Preferences::Forget();
  std::filesystem::remove(Preferences::FilePath());
  Preferences::Forget();
  SaveGame::Forget();
  // With no autopilot flying, platform 2 can be reached again just through the cloud copy.
  Autopilots::Choose(Autopilots::Kind::None);
  ASSERT_TRUE(Boot());
  EXPECT_EQ(SaveGame::Instance().LanderPlatform(), 1);
  Frames(5);
  ASSERT_TRUE(SaveGame::Instance().ThereIsANewerSave) << "the cloud copy is offered";
  NewerSave* offer = NewerSave::Find();
  ASSERT_TRUE(offer);
  // As the next landing does while a newer copy waits.
  offer->ShowNewerSave();
  Frames(30);
  EXPECT_TRUE(offer->Visible);
  offer->LoadClick();
  for (int frame = 0; frame < 300 && !(Game::Instance().OnPlatform && SaveGame::Instance().LanderPlatform() == 2); ++frame) {
    Frames(1);
  }
  EXPECT_FALSE(SaveGame::Instance().ThereIsANewerSave);
  EXPECT_EQ(SaveGame::Instance().LanderPlatform(), 2) << "progress back";
  Frames(120);
  EXPECT_TRUE(Game::Instance().OnPlatform);
  const glm::vec3 rest = Game::Instance().CurrentLander->GetPositionInPlatform(2);
  EXPECT_NEAR(Game::Instance().CurrentLander->GetTransform().Position().x, rest.x, 0.5f) << "the lander on its platform";
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(CloudSaveRoadTest, ADeclinedSignInIsNotTriedAgainAtTheNextStart) {
  Settings(R"({"signIn": "cancelled"})");
  ASSERT_TRUE(Boot());
  Frames(5);
  EXPECT_EQ(account().calls.Count("Authenticate"), 1);
  EXPECT_TRUE(GooglePlayManager::HasDeclinedLogin());
  Restart();
  // The account would now accept, so staying logged out shows that the refusal was remembered.
  Settings(R"({"signIn": "success"})");
  ASSERT_TRUE(Boot());
  Frames(5);
  EXPECT_EQ(account().calls.Count("Authenticate"), 0) << "declined before";
  EXPECT_FALSE(GooglePlayManager::Instance().LoggedIn());
}

TEST_F(CloudSaveRoadTest, TheFirstSceneRunAgainReusesTheManagerAndSignsInAgain) {
  ASSERT_TRUE(Boot());
  Frames(5);
  GooglePlayManager* manager = &GooglePlayManager::Instance();
  EXPECT_EQ(account().calls.Count("Authenticate"), 1);
  GooglePlayManager::ReloadSplash();
  // The loop would end at once if it still saw the first boot's Game ready, so the reload gets two
  // frames first.
  Frames(2);
  for (int frame = 0; frame < 600 && !(Game::HasInstance() && Game::Instance().Ready); ++frame) {
    Frames(1);
    LetJobsCatchUp();
  }
  ASSERT_TRUE(Game::HasInstance() && Game::Instance().Ready);
  Frames(5);
  EXPECT_EQ(Object::FindAll<GooglePlayManager>(true).size(), 1u);
  EXPECT_EQ(&GooglePlayManager::Instance(), manager);
  // No Restart came between, so the count runs on from the first sign-in.
  EXPECT_EQ(account().calls.Count("Authenticate"), 2);
  EXPECT_TRUE(manager->LoggedIn());
}

}  // namespace quor::testing::cloudsave
