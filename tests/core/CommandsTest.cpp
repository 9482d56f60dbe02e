/*
 * Runs typed console lines such as "setplatform 50" through ConsoleCommands::Run and checks what
 * they leave in the SaveGame singleton or in the loaded scene. The fixture registers the commands
 * once the engine is up, so a test can run them right away. The last test asks
 * Commands::IsMilestoneScene directly which texts may name a milestone's scene.
 */
#include <gtest/gtest.h>

#include "core/Commands.h"
#include "core/Milestones.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "platform/net/ConsoleCommands.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

class CommandsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Commands::Register();
  }
};

// A rejected argument leaves all four values as they were: no argument, trailing text as in 12x, a
// fraction, or a number such as 99999999999 that no 32-bit int holds. A number that parses but
// lies outside the world is clamped instead, 20000 to 10001. The best platform goes up with the
// new one but not down: 50 lifts a best of 40 and leaves a best of 60.
TEST_F(CommandsTest, TypedCommandsChangeTheSaveOnlyWithAGoodArgument) {
  struct Case {
    const char* line;
    int platform, best, coins, combo;  // before
    int wantPlatform, wantBest, wantCoins, wantCombo;
  };
  const Case cases[] = {
      {"setplatform 50", 30, 40, 0, 0, 50, 50, 0, 0},
      {"setplatform 50", 30, 60, 0, 0, 50, 60, 0, 0},
      {"setplatform", 30, 40, 0, 0, 30, 40, 0, 0},
      {"setplatform x50", 30, 40, 0, 0, 30, 40, 0, 0},
      // Kept inside the world, so the next start finds its platform.
      {"setplatform 0", 30, 40, 0, 0, 1, 40, 0, 0},
      {"setplatform 20000", 30, 40, 0, 0, 10001, 10001, 0, 0},
      {"setplatform 99999999999", 30, 40, 0, 0, 30, 40, 0, 0},
      {"setcoins 12", 1, 1, 5, 0, 1, 1, 12, 0},
      {"setcoins 12x", 1, 1, 5, 0, 1, 1, 5, 0},
      {"setcoins", 1, 1, 5, 0, 1, 1, 5, 0},
      {"setcoins +7", 1, 1, 5, 0, 1, 1, 7, 0},
      {"setcoins -3", 1, 1, 5, 0, 1, 1, -3, 0},
      {"setcombo 9", 1, 1, 0, 2, 1, 1, 0, 9},
      {"setcombo 9.5", 1, 1, 0, 2, 1, 1, 0, 2},
  };
  for (const Case& c : cases) {
    SaveGame& save = SaveGame::Instance();
    // The rows share one save, so each writes all four values first. The best comes after the
    // platform, which makes the row's own best the last one written.
    save.SetLanderPlatform(c.platform);
    save.SetMaxLanderPlatform(c.best);
    save.SetCoins(c.coins);
    save.SetCombo(c.combo);
    ConsoleCommands::Run(c.line);
    EXPECT_EQ(save.LanderPlatform(), c.wantPlatform) << c.line;
    EXPECT_EQ(save.MaxLanderPlatform(), c.wantBest) << c.line;
    EXPECT_EQ(save.Coins(), c.wantCoins) << c.line;
    EXPECT_EQ(save.Combo(), c.wantCombo) << c.line;
  }
}

TEST_F(CommandsTest, SetComboRaisesTheBestAndSetCharacterStoresAnyText) {
  SaveGame& save = SaveGame::Instance();
  save.SetCombo(0);
  ConsoleCommands::Run("setcombo 1000");
  EXPECT_EQ(save.BestCombo(), 1000);
  ConsoleCommands::Run("setcharacter NoSuchCharacter");
  EXPECT_EQ(save.CurrentCharacter(), "NoSuchCharacter");
  // Without an argument the command keeps the name stored before.
  ConsoleCommands::Run("setcharacter");
  EXPECT_EQ(save.CurrentCharacter(), "NoSuchCharacter");
}

TEST_F(CommandsTest, ToggleUiTwiceBringsTheInterfaceBack) {
  SceneManager::Get().LoadAdditive("Gui");
  FramesWhileLoading("Gui");
  Frames(2);
  ASSERT_NE(Gui::Views(), nullptr);
  Object& holder = Gui::Views()->GetObject();
  ASSERT_TRUE(holder.ActiveInHierarchy());
  ConsoleCommands::Run("toggleui");
  EXPECT_FALSE(holder.ActiveInHierarchy());
  ConsoleCommands::Run("toggleui");
  EXPECT_TRUE(holder.ActiveInHierarchy());
}

TEST_F(CommandsTest, OnlyAMilestonesExactSceneNameIsAcceptedForItsSelfie) {
  ASSERT_FALSE(Milestones::List().empty());
  const std::string name = Milestones::List().front().SceneName;
  struct Case {
    std::string text;
    bool accepted;
  };
  // The text must equal the scene name as a whole: a path around it, percent-encoded dots or a
  // trailing newline is enough to fail.
  const Case cases[] = {{name, true},          {"../x", false},       {"%2e%2e/x", false},
                        {"../" + name, false}, {name + "/..", false}, {"NoSuchMilestone", false},
                        {"", false},           {name + "\n", false}};
  for (const Case& c : cases) EXPECT_EQ(Commands::IsMilestoneScene(c.text), c.accepted) << c.text;
}

}  // namespace
}  // namespace quor::testing
