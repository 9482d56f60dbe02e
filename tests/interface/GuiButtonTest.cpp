/*
 * Drives buttons with injected touches and keys and compares what they report with expected lists.
 * Load builds the scene, shows the views and hooks both buttons up, so that their callbacks write
 * to one list while the recording views around them write to another. A test then injects input,
 * runs a frame so that the GUI sees it, and reads the lists, the pressed look or the grabs. The
 * lists outlive a restart of the engine, so the tests that loop clear the clicks before they load
 * again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RecordingView.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiScroll.h"
#include "platform/anim/Sequence.h"
#include "platform/app/Application.h"
#include "platform/input/InputInjection.h"
#include "support/EngineTest.h"
#include "support/GuiScene.h"

namespace quor::testing {
namespace {

using Inject = InputInjection;
constexpr int Width = 1280, Height = 720;
// Centres of the two framed views and of the list's button in screen pixels: 640 - 440 = 200, 640
// - 40 = 600 and 640 - 100 = 540. They must follow the positions in Layout.
const glm::vec2 AtSolo{200, 600}, AtOther{600, 600}, AtItem{540, 200};

std::string Looks() {
  // No object in the layout is called Content: the sequence's target appears when the button wakes
  // and moves Art under it. Frame 0 is the released look and frame 4 the pressed one, at scale
  // 0.9.
  return R"({"name": "Down", "components": [{"type": "quor.Sequence", "Length": 4,
              "Tracks": [{"Target": "Content", "Property": "scale", "Keys": [[0, 1, 1, 1], [4, 0.9, 0.9, 1]]}]}]},
            {"name": "Art"})";
}

// A framed button, a lone grabbing view, and a horizontal list (1200 wide in a 400 window) holding one button.
std::string Layout(const std::string& soloFields) {
  // The frame takes ends, so an end that the button declines shows up in the journal as an end of
  // Frame. Other takes a begin and grabs the touch, which lets a test hold one finger while a
  // second one acts.
  return GuiSceneJson(
      Width, Height,
      ViewJson("Frame", "quor.testing.RecordingView", 640, 600, 1280, 200, R"("TakesEnd": true)",
               R"({"name": "Solo", "position": [-440, 0, -1], "components": [{"type": "quor.BoxCollider2D", "Size": [100, 100]},
                   {"type": "GuiButton")" + (soloFields.empty() ? "" : ", " + soloFields) + "}], \"children\": [" + Looks() +
                   R"(]}, {"name": "Other", "position": [-40, 0, -1], "components": [{"type": "quor.BoxCollider2D", "Size": [100, 100]},
                   {"type": "quor.testing.RecordingView", "TakesBegin": true, "Grabs": true}]})") +
          ", " +
          ViewJson("List", "GuiScroll", 640, 200, 400, 200, R"("Vertical": false, "ContentSize": [1200, 200, 0])",
                   R"({"name": "Items", "children": [{"name": "Item", "position": [-100, 0, -1], "components": [
                       {"type": "quor.BoxCollider2D", "Size": [100, 100]}, {"type": "GuiButton"}]}]})"));
}

class GuiButtonTest : public EngineTest {
 protected:
  // Loads the layout with extra JSON fields for Solo, none by default, and refreshes the pointers
  // below. They are raw pointers into the scene, so after a Restart they must not be used until
  // Load has run again.
  void Load(const std::string& soloFields = "") {
    Scene("Gui", Layout(soloFields));
    engine().Scenes().LoadNow("Gui");
    Frames(1);
    for (auto& child : Gui::Instance()->GetObject().Children()) {
      if (auto* view = child->GetComponent<GuiView>()) view->Show();
    }
    // Attached after the views are shown, since recording views also report being shown and the
    // journal should start empty.
    RecordingView::Attach(journal);
    solo = Find<GuiButton>("Frame/Solo");
    item = Find<GuiButton>("List/Items/Item");
    list = Find<GuiScroll>("List");
    for (GuiButton* b : {solo, item}) {
      b->Click = [this, b] { clicks.push_back(b->GetObject().Name() + " click"); };
      b->Up = [this, b] { clicks.push_back(b->GetObject().Name() + " up"); };
    }
    Frames(1);
  }
  template <class T>
  static T* Find(const std::string& path) {
    return Gui::Instance()->GetTransform().Find(path)->GetObject().GetComponent<T>();
  }
  // Down, move and up each get a frame of their own, so the GUI meets them as three separate
  // events. The up carries no point: the finger ends where the move left it.
  void Tap(glm::vec2 down, glm::vec2 up) {
    Inject::FingerDown(1, down);
    Frames(1);
    Inject::FingerMove(1, up);
    Frames(1);
    Inject::FingerUp(1);
    Frames(1);
  }
  std::vector<std::string> journal, clicks;
  GuiButton* solo = nullptr;
  GuiButton* item = nullptr;
  GuiScroll* list = nullptr;
};

TEST_F(GuiButtonTest, WakingMovesItsVisualsUnderContent) {
  Load();
  ASSERT_NE(solo->Content(), nullptr);
  EXPECT_EQ(solo->Content()->GetTransform().Find("Art")->GetObject().Name(), "Art");
  EXPECT_EQ(solo->GetTransform().Find("Down")->GetObject().Name(), "Down") << "sequences stay where they are";
  EXPECT_EQ(item->Scroll.Get(), list);
  EXPECT_EQ(solo->Scroll.Get(), nullptr);
}

TEST_F(GuiButtonTest, ReleasesInsideOutsideAndFromAnotherFinger) {
  Load();
  Tap(AtSolo, AtSolo);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Solo click", "Solo up"}));
  clicks.clear();

  Tap(AtSolo, AtOther);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Solo up"})) << "no click off the button, and the end is handled";
  // An empty journal shows that neither Other, which lies under the finger, nor Frame heard this
  // end.
  EXPECT_EQ(journal, std::vector<std::string>{});

  // Finger 0 holds the other view; finger 1 ends over the button, which it never pressed.
  Inject::FingerDown(1, AtOther);
  Frames(1);
  Inject::FingerDown(2, AtSolo);
  Frames(1);
  Inject::FingerUp(2);
  Frames(1);
  // The grab by Other keeps the second begin from the button. Its end still reaches the button,
  // which declines it, so it goes up to Frame; that reads "out" because the view under the finger
  // is Solo.
  EXPECT_EQ(journal, (std::vector<std::string>{"Other began 0", "Frame ended 1 out"}));
}

TEST_F(GuiButtonTest, PressedLookAndResetOnClick) {
  for (bool resetOnClick : {true, false}) {
    SCOPED_TRACE(resetOnClick);
    Restart();
    clicks.clear();
    // An empty string leaves ResetOnClick at its default, which the first round expects to be
    // true.
    Load(resetOnClick ? "" : R"("ResetOnClick": false)");
    EXPECT_EQ(solo->CurrentSequence()->CurrentFrame(), 0) << "released look: the first frame of Down";
    Inject::FingerDown(1, AtSolo);
    Frames(1);
    EXPECT_TRUE(solo->Pressed());
    EXPECT_EQ(solo->CurrentSequence()->CurrentFrame(), 4);
    Inject::FingerUp(1);
    Frames(1);
    // Without the reset the button keeps its pressed look, frame 4, after the finger is gone.
    EXPECT_EQ(solo->CurrentSequence()->CurrentFrame(), resetOnClick ? 0 : 4);
    EXPECT_EQ(clicks.front(), "Solo click");
  }
}

TEST_F(GuiButtonTest, ConfirmKeyClicksTheFocusedButtonAndLetsGoOfItsTouch) {
  for (auto platform : {RuntimePlatform::AndroidTV, RuntimePlatform::LinuxDesktop}) {
    SCOPED_TRACE(static_cast<int>(platform));
    Restart();
    clicks.clear();
    Application::SetPlatform(platform);
    Load();
    Gui::Instance()->UpdateFocus(solo);
    solo->UpdateBounds(*Gui::Instance()->GuiCamera);
    Inject::KeyDown(KeyCode::Space);
    Frames(1);
    Inject::KeyUp(KeyCode::Space);
    Frames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Solo click", "Solo up"}));
    EXPECT_FALSE(Gui::Instance()->IsGrabbingAny());
    if (platform == RuntimePlatform::LinuxDesktop) {
      Tap(AtSolo, AtSolo);
      // Two entries from the key and two from the tap. A touch left over from the key press would
      // cost the tap its click.
      EXPECT_EQ(clicks.size(), 4u) << "the next tap is not swallowed";
    }
  }
  Application::SetPlatform(RuntimePlatform::LinuxDesktop);
}

TEST_F(GuiButtonTest, InAListADragAlongKeepsThePressAndADragAcrossHandsOver) {
  Load();
  // Along the list, a few pixels a frame: the list follows and the finger stays on the button.
  Inject::FingerDown(1, AtItem);
  Frames(1);
  // Ten moves of 3 pixels make 30. The tolerance below accepts offsets from about -30 to -24, so
  // the list may trail the finger by up to two frames.
  for (int i = 1; i <= 10; ++i) {
    Inject::FingerMove(1, AtItem - glm::vec2(3.0f * static_cast<float>(i), 0));
    Frames(1);
  }
  EXPECT_TRUE(item->Pressed());
  EXPECT_NEAR(list->Offset().x, -27.0f, 3.1f);
  Inject::FingerUp(1);
  Frames(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Item click", "Item up"}));
  clicks.clear();
  // Gives the list time to come to rest, as the next press is aimed with its offset.
  Frames(60);

  // Across the list: the list cannot follow, so the touch goes to it and the button never clicks.
  const glm::vec2 start(540.0f + list->Offset().x, 200.0f);
  // The button has moved with the list, so the press point is 540 plus the offset: at -30 it is
  // 510.
  Inject::FingerDown(1, start);
  Frames(1);
  for (int i = 1; i <= 4; ++i) {
    Inject::FingerMove(1, start + glm::vec2(0, 3.0f * static_cast<float>(i)));
    Frames(1);
  }
  EXPECT_FALSE(item->Pressed());
  EXPECT_TRUE(Gui::Instance()->IsGrabbing(list));
  Inject::FingerUp(1);
  Frames(1);
  // Not even an Up is reported: handing the touch to the list ends the press silently.
  EXPECT_EQ(clicks, std::vector<std::string>{});
}

TEST(GuiButtonFocusScale, PulsesAfterItsFirstSwell) {
  // From the first swell of 0.1 the scale passes into 0.02 * cos(7t): at 0.3 that is about -0.010,
  // at 1 about 0.015. The check at 0.1 lies above 0.02, which the pulse alone cannot reach.
  const std::pair<float, float> cases[] = {{0.0f, 0.1f}, {0.3f, 0.02f * std::cos(2.1f)}, {1.0f, 0.02f * std::cos(7.0f)}};
  for (auto [t, scale] : cases) EXPECT_NEAR(GuiButton::FocusScale(t), scale, 1e-6f) << t;
  EXPECT_GT(GuiButton::FocusScale(0.1f), 0.02f);
}

}  // namespace
}  // namespace quor::testing
