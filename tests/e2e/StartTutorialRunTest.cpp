/*
 * Plays the first flight's tutorial with injected keys, from the tap that starts it to the landing
 * on platform 2, and checks that it puts back what it changed. Settings::Now is taken before the
 * tap, while the tutorial runs and after it has ended; the first and last must agree field by
 * field. Hold and RunUntil step the frames in between, and the parts follow in a fixed order:
 * left, right, then both thrusters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/Game.h"
#include "core/GameInput.h"
#include "core/SaveGame.h"
#include "flight/CameraHorizontalFov.h"
#include "flight/Lander.h"
#include "flight/MainCamera.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "interface/StartTutorialView.h"
#include "platform/input/InputInjection.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"

namespace quor::testing::starttutorialrun {

// Everything the first flight's tutorial changes, as the game has it before and after.
struct Settings {
  float fuelPerFrame = 0, fallingFastMin = 0, drag = 0, fov = 0;
  bool gravity = false, cameraCustom = false, inputEnabled = false, leftEnabled = false, rightEnabled = false;
  uint32_t cullingMask = 0;
  const GuiView* onlyTouch = nullptr;
  const GuiView* onlyVisible = nullptr;

  static Settings Now() {
    Game& game = Game::Instance();
    Lander& lander = *game.CurrentLander;
    MainCamera& camera = *game.MainCamera;
    GameInput& input = GameInput::Instance();
    // The values go in by position, in the order the fields are declared. Swapping two of one
    // type, such as drag and fov, would still compile and mix them up.
    return {lander.FuelPerFrame, lander.FallingFastMinThreshold, lander.Rigidbody->Drag(), camera.HorizontalFov->HorizontalFieldOfView,
            lander.Rigidbody->UseGravity(), camera.CustomMovement, input.Enabled, input.LeftEnabled, input.RightEnabled,
            camera.Camera->CullingMask, Gui::Instance()->OnlyTouchView(), Gui::Instance()->OnlyVisibleView()};
  }
};

class StartTutorialRunTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Time::SetFixedDeltaTime(1.0f / 60.0f);
  }

  // Frames until the condition holds, at most `limit`; whether it came.
  bool RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    // One more look after the last frame, so a condition that came true in it still counts: a
    // limit of 200 gives up to 201 checks.
    return done();
  }

  void Hold(KeyCode key, int frames) {
    InputInjection::KeyDown(key);
    Frames(frames);
    InputInjection::KeyUp(key);
    // A frame with the key up, so that the release is seen before the next press.
    Frames(1);
  }

  StartTutorialView& tutorial() { return *Gui::Views()->StartTutorial; }
  Lander& lander() { return *Game::Instance().CurrentLander; }
};

TEST_F(StartTutorialRunTest, TeachesTheFirstFlightDropsTheLanderOntoPlatformTwoAndGivesEverythingBack) {
  ASSERT_GT(BootFromSplash(engine()), 0);
  Frames(30);
  ASSERT_EQ(SaveGame::Instance().LanderPlatform(), 1);
  // Taken before the tap below, which starts the tutorial and with it the changes.
  const Settings before = Settings::Now();

  InputInjection::KeyDown(KeyCode::RightArrow);
  Frames(1);
  InputInjection::KeyUp(KeyCode::RightArrow);
  ASSERT_TRUE(RunUntil([&] { return tutorial().Visible && GameInput::Instance().Enabled; }, 200)) << "the tutorial never took over";

  const Settings during = Settings::Now();
  EXPECT_EQ(during.fuelPerFrame, 0.0f);
  EXPECT_FALSE(during.gravity);
  EXPECT_EQ(during.drag, 1.0f);
  EXPECT_TRUE(during.cameraCustom);
  EXPECT_FALSE(during.rightEnabled);
  EXPECT_EQ(during.onlyVisible, &tutorial());
  EXPECT_NEAR(during.fov, before.fov / 3.0f, 1e-4f);
  EXPECT_EQ(lander().Rigidbody->Velocity(), glm::vec3(0.0f));
  const float fuel = lander().Fuel;

  Hold(KeyCode::LeftArrow, 70);
  Frames(5);
  EXPECT_TRUE(GameInput::Instance().RightEnabled) << "the right part follows the left hold";
  EXPECT_FALSE(GameInput::Instance().LeftEnabled);
  Hold(KeyCode::RightArrow, 70);
  Frames(5);
  InputInjection::KeyDown(KeyCode::LeftArrow);
  InputInjection::KeyDown(KeyCode::RightArrow);
  Frames(2);
  InputInjection::KeyUp(KeyCode::LeftArrow);
  InputInjection::KeyUp(KeyCode::RightArrow);
  // Compared exactly, because FuelPerFrame is 0 during the tutorial and thrust should take nothing
  // away.
  EXPECT_EQ(lander().Fuel, fuel) << "the thrust of the tutorial burns no fuel";

  // The save said 1 at the start, so a 2 shows that the lander has moved on; 900 frames are 15 s
  // at 60 a second.
  ASSERT_TRUE(RunUntil([&] { return SaveGame::Instance().LanderPlatform() == 2; }, 900)) << "the drop never landed";
  EXPECT_FALSE(lander().IsDead);
  EXPECT_TRUE(Game::Instance().OnPlatform);
  // Leaves the tutorial two frames to close after the landing is in the save.
  Frames(2);
  EXPECT_FALSE(tutorial().Running());
  EXPECT_FALSE(tutorial().Visible);

  const Settings after = Settings::Now();
  // Compared exactly, since the old values are to be put back and not computed again: a third of
  // the field of view times three need not give the same float.
  EXPECT_EQ(after.fuelPerFrame, before.fuelPerFrame);
  EXPECT_EQ(after.fallingFastMin, before.fallingFastMin);
  EXPECT_EQ(after.drag, before.drag);
  EXPECT_EQ(after.gravity, before.gravity);
  EXPECT_EQ(after.fov, before.fov);
  EXPECT_EQ(after.cameraCustom, before.cameraCustom);
  EXPECT_EQ(after.inputEnabled, before.inputEnabled);
  EXPECT_EQ(after.leftEnabled, before.leftEnabled);
  EXPECT_EQ(after.rightEnabled, before.rightEnabled);
  EXPECT_EQ(after.cullingMask, before.cullingMask);
  EXPECT_EQ(after.onlyTouch, before.onlyTouch);
  EXPECT_EQ(after.onlyVisible, before.onlyVisible);
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace quor::testing::starttutorialrun
