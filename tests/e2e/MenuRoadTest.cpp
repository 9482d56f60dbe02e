/*
 * Walks through the intro, the platform menu and the exit prompt by touch and key, and checks
 * which of them shows at each step. A save written before the boot decides the start: platform 1
 * brings the intro, a far platform the menu. Each test is one long sequence in which every step
 * relies on the state left by the one before. FramesUntil waits for animated changes, while fixed
 * runs of frames give an unwanted change time to appear.
 */
#include <gtest/gtest.h>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "interface/ExitPromptView.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "interface/IntroView.h"
#include "interface/MenuPlatform.h"
#include "platform/app/Application.h"
#include "platform/input/InputInjection.h"
#include "platform/input/KeyCode.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

// The real game, headless, from its first scene: the intro, the platform menu and the exit prompt.
class MenuRoadTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SaveGame::Forget();
  }
  GuiViews& views() { return *Gui::Views(); }
  MenuPlatform& menu() { return *dynamic_cast<MenuPlatform*>(views().MenuPlatform.Get()); }
  // A touch in the middle of the screen's right half, where nothing of the interface lies.
  void TapToPlay() {
    // On a screen 1000 wide and 500 high this is the point (750, 200).
    const glm::vec2 at(Screen::Width() * 0.75f, Screen::Height() * 0.4f);
    InputInjection::FingerDown(1, at);
    Frames(1);
    InputInjection::FingerUp(1);
    Frames(1);
  }
  // The frame after the release lets the game see the key up, so that a second call with the same
  // key is a new press.
  void Key(KeyCode key) {
    InputInjection::KeyDown(key);
    Frames(1);
    InputInjection::KeyUp(key);
    Frames(1);
  }
  template <class Condition>
  bool FramesUntil(Condition condition, int limit = 300) {
    // The condition is asked before each frame, so one that already holds costs no frame. It is
    // asked again after the loop, so a change in the last allowed frame still counts.
    for (int i = 0; i < limit && !condition(); ++i) Frames(1);
    return condition();
  }
};

TEST_F(MenuRoadTest, FromTheSplashTheIntroGreetsAndATapPlays) {
  ASSERT_GT(BootFromSplash(engine()), 0);
  ASSERT_TRUE(FramesUntil([&] { return views().Intro->Visible; })) << "the intro comes on platform 1";
  // Gives the menu time to come in, if it wrongly would.
  Frames(60);
  EXPECT_FALSE(menu().Visible) << "on platform 1 the intro stands alone";
  Key(KeyCode::Escape);
  EXPECT_FALSE(views().ExitPrompt->Visible) << "without the menu, the back key asks nothing";

  TapToPlay();
  EXPECT_TRUE(FramesUntil([&] { return !Game::Instance().OnPlatform; }, 10)) << "the tap launched the lander";
  EXPECT_TRUE(FramesUntil([&] { return !views().Intro->Visible; }, 60)) << "the intro leaves with the take-off";
}

TEST_F(MenuRoadTest, OnAFarPlatformTheMenuWaitsLeavesInFlightAndTheBackKeyAsksToLeave) {
  SaveGame& save = SaveGame::Instance();
  save.SetLanderPlatform(12);
  save.SetMaxLanderPlatform(12);
  save.SetSupplyBoxCount(1);
  save.Save(true);
  ASSERT_GT(BootFromSplash(engine()), 0);
  // Being visible is not enough: the menu must also have finished coming in before its button is
  // clicked.
  ASSERT_TRUE(FramesUntil([&] { return menu().Visible && !menu().IsPlaying(); })) << "the menu comes on platform 12";
  EXPECT_FALSE(views().Intro->Visible);

  // The open column holds the launch back; closed again, a tap launches and the menu goes.
  menu().MenuButton->Click();
  Frames(30);
  // The same tap launches the lander further down, so the open column is what holds it back here.
  TapToPlay();
  Frames(10);
  EXPECT_TRUE(Game::Instance().OnPlatform) << "no launch with the column open";
  // With the column open, the back key closes only that. It takes a second press to bring up the
  // prompt.
  Key(KeyCode::Escape);
  Frames(30);
  EXPECT_FALSE(menu().ColumnOpen()) << "the back key closed the column";
  EXPECT_FALSE(views().ExitPrompt->Visible);

  // The back key on the closed menu asks; "no" by the back key again.
  Key(KeyCode::Escape);
  EXPECT_TRUE(views().ExitPrompt->Visible);
  Frames(40);
  EXPECT_FALSE(menu().Visible) << "the menu steps aside for the prompt";
  Key(KeyCode::Escape);
  EXPECT_TRUE(FramesUntil([&] { return !views().ExitPrompt->Visible; }, 60));
  // Leaving the prompt by the back key must not count as a yes.
  EXPECT_FALSE(Application::QuitRequested());
  // The menu has to be back and at rest before the tap, as it was at the start.
  ASSERT_TRUE(FramesUntil([&] { return menu().Visible && !menu().IsPlaying(); }));

  TapToPlay();
  EXPECT_TRUE(FramesUntil([&] { return !Game::Instance().OnPlatform; }, 10));
  EXPECT_TRUE(FramesUntil([&] { return !menu().Visible; }, 60)) << "the menu leaves in flight";
  // Catches a menu that would come back during the flight.
  Frames(30);
  EXPECT_FALSE(menu().Visible);
}

TEST_F(MenuRoadTest, ConfirmingTheExitPromptQuits) {
  SaveGame& save = SaveGame::Instance();
  save.SetLanderPlatform(10);
  save.SetMaxLanderPlatform(10);
  save.Save(true);
  ASSERT_GT(BootFromSplash(engine()), 0);
  ASSERT_TRUE(FramesUntil([&] { return menu().Visible && !menu().IsPlaying(); }));
  Key(KeyCode::Escape);
  ASSERT_TRUE(views().ExitPrompt->Visible);
  auto& prompt = *dynamic_cast<ExitPromptView*>(views().ExitPrompt.Get());
  // Space acts on the view that has the focus, and the focus may reach the yes button only some
  // frames after the prompt shows. Pressed too early, the key would miss it.
  ASSERT_TRUE(FramesUntil([&] { return Gui::Instance()->FocusView.Get() == prompt.YesButton.Get(); }, 60));
  // The confirm key presses the focused "yes".
  Key(KeyCode::Space);
  EXPECT_TRUE(Application::QuitRequested());
  // The request must also have reached the engine, not only the application.
  EXPECT_TRUE(engine().QuitRequested());
}

}  // namespace
}  // namespace quor::testing
