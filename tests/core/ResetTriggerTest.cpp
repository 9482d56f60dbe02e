/*
 * Checks the hidden gesture that erases the stored game: eleven quick presses in the top-left
 * corner while the character selection is open. The corner test is tried alone on plain numbers.
 * The fixture then loads a small interface scene and a host scene, opens the selection and stores
 * 500 coins, so that injected presses have something to erase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/CharacterSelectView.h"
#include "core/ResetTrigger.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiView.h"
#include "interface/GuiViews.h"
#include "platform/app/Application.h"
#include "platform/input/InputInjection.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineTest.h"
#include "support/GuiScene.h"

namespace quor::testing {
namespace {

TEST(ResetTriggerCornerTest, TheCornerIsTheTopLeftTenthInWholePixels) {
  struct Case {
    glm::vec2 pointer;
    bool in;
  };
  // 1080 x 1920, pixels from the bottom-left: x < 108 and y > 1728.
  const std::vector<Case> cases = {{{107, 1729}, true}, {{0, 1920}, true},  {{108, 1729}, false},
                                   {{107, 1728}, false}, {{50, 100}, false}, {{1000, 1900}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ResetTrigger::InCorner(c.pointer, 1080, 1920), c.in) << c.pointer.x << ", " << c.pointer.y;
  }
  // 105 x 725: the tenths are taken in whole pixels, 10 and 652.
  EXPECT_TRUE(ResetTrigger::InCorner({9.9f, 652.1f}, 105, 725));
  // The tenths are 105 / 10 = 10 and 725 * 9 / 10 = 652 with the fractions dropped, and a pointer
  // exactly on either border is outside.
  EXPECT_FALSE(ResetTrigger::InCorner({10.0f, 700.0f}, 105, 725));
  EXPECT_FALSE(ResetTrigger::InCorner({5.0f, 652.0f}, 105, 725));
}

class ResetTriggerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SaveGame::Forget();
    Scene("Gui", GuiSceneJson(Screen::Width(), Screen::Height(),
                              R"({"name": "Views", "components": [{"type": "GuiViews", "CharacterSelect": "Gui/Select"}]},
                                 {"name": "Select", "components": [{"type": "CharacterSelectView"}], "children": [{"name": "Art"}]})",
                              R"("Views": "Gui/Views")"));
    Scene("Host", R"({"objects": [{"name": "Reset", "components": [{"type": "ResetTrigger"}]}]})");
    engine().Scenes().LoadNow("Gui");
    engine().Scenes().LoadNow("Host");
    Frames(1);
    // Presses count only while this view is shown, so it is opened before the tests press.
    Gui::Views()->CharacterSelect->Show();
    SaveGame::Instance().SetCoins(500);
    SaveGame::Instance().Save(true);
    trigger = Object::FindFirst<ResetTrigger>();
  }

  // Presses in the corner, one every two frames (0.033 s apart).
  void Press(int times) {
    // Pointer heights are measured from the bottom, so the top edge is near Screen::Height().
    const glm::vec2 corner(5.0f, static_cast<float>(Screen::Height()) - 5.0f);
    for (int i = 0; i < times; ++i) {
      InputInjection::MouseDown(0, corner);
      // Press and release fall in separate frames, so that each round is seen as a new press.
      Frames(1);
      InputInjection::MouseUp(0, corner);
      Frames(1);
    }
  }

  // Belongs to the Host scene, so it must not be used once the eleventh press has dropped that
  // scene.
  ResetTrigger* trigger = nullptr;
};

TEST_F(ResetTriggerTest, ElevenQuickPressesEraseEverythingAndStartAgain) {
  Press(10);
  EXPECT_EQ(trigger->Count(), 10);
  EXPECT_FALSE(SceneManager::Get().IsLoading("Splash")) << "ten do nothing";
  EXPECT_EQ(SaveGame::Instance().Coins(), 500);

  Press(1);
  EXPECT_TRUE(SceneManager::Get().IsLoading("Splash") || SceneManager::Get().IsLoaded("Splash"));
  EXPECT_FALSE(SceneManager::Get().IsLoaded("Host")) << "the first scene alone";
  EXPECT_TRUE(log.Contains("Erasing everything stored"));
  // Drops the save held in memory, so that the next read shows what is really stored.
  SaveGame::Forget();
  EXPECT_EQ(SaveGame::Instance().Coins(), 0) << "the stored game is gone";
}

TEST_F(ResetTriggerTest, APauseStartsTheCountAgainAndPressesElsewhereOrUnseenDoNotCount) {
  Press(10);
  Frames(18);  // 0.3 s
  Press(1);
  EXPECT_EQ(trigger->Count(), 1) << "a slower press starts a new count";
  Press(9);
  // 1 + 9 = 10, still one short of the eleven that erase.
  EXPECT_EQ(trigger->Count(), 10);

  // Away from the corner.
  InputInjection::MouseDown(0, {Screen::Width() / 2.0f, Screen::Height() - 5.0f});
  Frames(1);
  InputInjection::MouseUp(0, {Screen::Width() / 2.0f, Screen::Height() - 5.0f});
  Frames(1);
  // A press outside the corner neither adds to the count nor clears it.
  EXPECT_EQ(trigger->Count(), 10);

  // With the character selection closed.
  Gui::Views()->CharacterSelect->Hide();
  Press(3);
  // Had these three counted, the eleventh would have been reached and the reset started.
  EXPECT_EQ(trigger->Count(), 10);
  EXPECT_FALSE(SceneManager::Get().IsLoading("Splash"));
}

}  // namespace
}  // namespace quor::testing
