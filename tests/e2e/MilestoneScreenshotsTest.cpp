/*
 * Boots the real game with the roster and the milestone list each cut to its first entry, runs the
 * screenshot console command and steps frames until the interface camera is on again. The
 * shortened documents are laid over the originals before the boot, so the game starts with them.
 * The pictures and the save are then checked against the scene, platform and name in those
 * documents.
 */
#include <gtest/gtest.h>

#include "collection/Selfies.h"
#include "core/Commands.h"
#include "core/Game.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "platform/net/ConsoleCommands.h"
#include "platform/render/Camera.h"
#include "platform/render/Window.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

// The developer's selfie run over the real game, drawn offscreen: one character, one milestone.
class MilestoneScreenshotsTest : public EngineTest {
 protected:
  EngineConfig Config() const override { return Offscreen(320, 240); }
};

TEST_F(MilestoneScreenshotsTest, EveryCharacterTakesEveryMilestonesSelfie) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  const std::string roster = Content::Read("resources/Characters.json").value_or("");
  auto doc = nlohmann::json::parse(roster);
  // The new array copies entry 0 before the assignment replaces the list it came from.
  doc["SerializeList"] = nlohmann::json::array({doc["SerializeList"][0]});
  Overlay("resources/Characters.json", doc.dump());
  auto milestones = nlohmann::json::parse(Content::Read("resources/Milestones.json").value_or("{}"));
  milestones["SerializeList"] = nlohmann::json::array({milestones["SerializeList"][0]});
  Overlay("resources/Milestones.json", milestones.dump());
  const std::string scene = milestones["SerializeList"][0]["SceneName"];
  const int platform = milestones["SerializeList"][0]["Platform"];

  ASSERT_GT(BootFromSplash(engine()), 0);
  Commands::Register();
  ConsoleCommands::Run("screenshotmilestones");
  Camera* guiCamera = Gui::Instance()->GuiCamera.Get();
  ASSERT_NE(guiCamera, nullptr);
  int frames = 0;
  // The command gets a frame to switch the interface camera off. With the camera still on, the
  // loop below would end before a picture was taken.
  Frames(1);
  EXPECT_FALSE(guiCamera->Enabled()) << "the interface is kept out of the pictures";
  while (!guiCamera->Enabled() && frames++ < 3000) {
    Frames(1);
    LetJobsCatchUp();
  }
  ASSERT_TRUE(guiCamera->Enabled()) << "the run ended";
  EXPECT_TRUE(Files::Exists(Selfies::GetPath(scene)));
  EXPECT_TRUE(Files::Exists(Selfies::GetThumbnailPath(scene)));
  EXPECT_EQ(SaveGame::Instance().LanderPlatform(), platform);
  EXPECT_EQ(SaveGame::Instance().CurrentCharacter(), doc["SerializeList"][0]["Name"].get<std::string>());
}

}  // namespace
}  // namespace quor::testing
