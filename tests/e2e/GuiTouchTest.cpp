/*
 * Checks that a touch on a GUI button is kept by the button and does not also launch the lander.
 * The test boots the game, adds a button at a place given in screen pixels, taps it, and then taps
 * beside it for contrast. Boot must succeed first, because AddButton uses the GUI and its camera.
 */
#include <gtest/gtest.h>

#include "core/Game.h"
#include "core/GameInput.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "platform/app/Application.h"
#include "platform/input/InputInjection.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

// The real game with one button added to its GUI, in the right half of the screen where a
// touch would otherwise launch the lander.
class GuiTouchTest : public EngineTest {
 protected:
  int Boot(int maxFrames = 600) {
    SceneManager::Get().LoadAdditive("Splash");
    for (int frame = 1; frame <= maxFrames; ++frame) {
      Frames(1);
      // The game does not exist in the first frames, so HasInstance has to be asked before
      // Instance.
      if (Game::HasInstance() && Game::Instance().Ready) return frame;
    }
    return -1;
  }

  GuiButton& AddButton(glm::vec2 screenCentre, glm::vec2 screenSize) {
    Gui& gui = *Gui::Instance();
    const Camera& camera = *gui.GuiCamera;
    // Two opposite corners are projected at the same depth, and their difference is the collider's
    // size in world units. A centre of 800 and a width of 100 project 750 and 850.
    const glm::vec3 a = camera.ScreenToWorldPoint(glm::vec3(screenCentre - screenSize * 0.5f, 15.0f));
    const glm::vec3 b = camera.ScreenToWorldPoint(glm::vec3(screenCentre + screenSize * 0.5f, 15.0f));
    Object* o = Object::Create("TestButton", &gui.GetTransform());
    o->GetTransform().SetPosition((a + b) * 0.5f);
    o->AddComponent<BoxCollider2D>()->Size = glm::vec2(b - a);
    auto* button = o->AddComponent<GuiButton>();
    button->Click = [this] { ++clicks; };
    return *button;
  }

  void Tap(glm::vec2 at) {
    InputInjection::FingerDown(1, at);
    Frames(1);
    InputInjection::FingerUp(1);
    Frames(2);
  }

  int clicks = 0;
};

TEST_F(GuiTouchTest, ATouchOnAButtonReachesItAndLaunchesNothingWhileATouchElsewhereLaunches) {
  ASSERT_GT(Boot(), 0);
  ASSERT_TRUE(Gui::HasInstance());
  ASSERT_TRUE(Game::Instance().OnPlatform);
  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  AddButton({w * 0.8f, h * 0.8f}, {w * 0.1f, h * 0.1f});
  Frames(1);

  Tap({w * 0.8f, h * 0.8f});
  EXPECT_EQ(clicks, 1);
  // A launch that came late would still be caught in these frames.
  Frames(30);
  EXPECT_TRUE(Game::Instance().OnPlatform) << "the button's touch did not launch the lander";

  // Only the height differs: the button spans 0.75 to 0.85 of the screen's height, so 0.3 misses
  // it.
  Tap({w * 0.8f, h * 0.3f});
  EXPECT_EQ(clicks, 1);
  for (int i = 0; i < 60 && Game::Instance().OnPlatform; ++i) Frames(1);
  EXPECT_FALSE(Game::Instance().OnPlatform) << "a touch beside the button launched it";
}

}  // namespace
}  // namespace quor::testing
