/*
 * Boots the real game, draws it offscreen and judges it in two ways: by counting flame-coloured
 * pixels, and by reading the state of live objects. A test boots, hides the intro where it would
 * be in the way, then steers with injected keys or aims the main camera, and runs frames before it
 * looks. Picture takes the last frame drawn, so a change shows only once a frame has run after it.
 * An injected key is held across frames until its KeyUp, which is how a burn of several frames is
 * flown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/Abductor.h"
#include "flight/BoneExploder.h"
#include "flight/HeadTurner.h"
#include "flight/Lander.h"
#include "flight/MainCamera.h"
#include "interface/Gui.h"
#include "interface/GuiView.h"
#include "interface/GuiViews.h"
#include "platform/input/InputInjection.h"
#include "platform/input/KeyCode.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"
#include "platform/storage/Files.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"
#include "support/ScreenPicture.h"
#include "world/PrefabGenerator.h"

namespace quor::testing::flightpictures {

// The real game drawn offscreen; each picture is also written beside the test for a look.
class FlightScreenshotTest : public EngineTest {
 protected:
  static constexpr int Width = 640, Height = 360;
  EngineConfig Config() const override { return Offscreen(Width, Height); }
  void SetUp() override {
    EngineTest::SetUp();
    SaveGame::Forget();
  }
  // BootFromSplash gives the number of frames the game took to become ready, or -1, so only a
  // positive result counts as booted. The result is kept first, because the tutorial is switched
  // off before returning.
  bool Boot() {
    const bool ready = BootFromSplash(engine()) > 0;
    WithoutStartTutorial();
    return ready;
  }
  // Needs a successful Boot first: the game and its current lander are used without a check.
  Lander& lander() { return *Game::Instance().CurrentLander; }

  // The last frame; written as `name`.
  std::vector<uint8_t> Picture(const std::string& name) { return ScreenPicture(Width, Height, name); }
  // Pixels of a flame: bright, red well above blue.
  static int FlamePixels(const std::vector<uint8_t>& rgb) {
    int n = 0;
    // Each comparison adds 0 or 1. A pixel of (255, 160, 40) counts, while white fails on its blue
    // of 255. The bound of i + 2 keeps the three reads inside the buffer.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) n += rgb[i] > 200 && rgb[i + 1] > 110 && rgb[i + 2] < 150;
    return n;
  }
};

TEST_F(FlightScreenshotTest, TheThrustersBurnWithVisiblePlumes) {
  // Without a window module there are no pixels to read. GTEST_SKIP leaves the test body at once,
  // so the game is not even booted.
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  ASSERT_TRUE(Boot());
  // The intro's orange would count as flame; only the plumes are measured.
  if (GuiViews* views = Gui::Views(); views && views->Intro) views->Intro->Hide();
  Frames(60);
  // The baseline is taken from the same scene, so warm colours that belong to the landscape do not
  // pass for plumes later.
  const int resting = FlamePixels(Picture("flight-resting.png"));
  // The first press only launches. The key must then be up for a frame, because a key held since
  // the launch does not fire its thruster until it has been let go.
  InputInjection::KeyDown(KeyCode::RightArrow);
  Frames(1);
  InputInjection::KeyUp(KeyCode::RightArrow);
  Frames(1);
  InputInjection::KeyDown(KeyCode::LeftArrow);
  InputInjection::KeyDown(KeyCode::RightArrow);
  Frames(25);
  const int flying = FlamePixels(Picture("flight-plumes.png"));
  InputInjection::KeyUp(KeyCode::LeftArrow);
  InputInjection::KeyUp(KeyCode::RightArrow);
  // The margin is relative: with 40 flame pixels at rest, at least 141 are needed in flight.
  EXPECT_GT(flying, resting + 100) << "the flames show";
}

TEST_F(FlightScreenshotTest, ACrashBurstsIntoFlameAndDebris) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  ASSERT_TRUE(Boot());
  Frames(30);
  InputInjection::KeyDown(KeyCode::RightArrow);
  Frames(1);
  InputInjection::KeyUp(KeyCode::RightArrow);
  // The loop ends at the crash or after 600 frames, and the assertion below tells the two apart.
  for (int frame = 0; frame < 600 && !lander().IsDead; ++frame) Frames(1);
  ASSERT_TRUE(lander().IsDead) << "an unpowered launch ends on the ground";
  Frames(6);
  EXPECT_GT(FlamePixels(Picture("flight-crash.png")), 100);
  // Seen up close, as the ragdoll's camera would: the pieces lie around the flames.
  auto* exploder = lander().GetComponent<BoneExploder>();
  // The clone becomes the camera's target below, so the test has to stop here if the crash left
  // none.
  ASSERT_TRUE(exploder && exploder->LastClone());
  MainCamera& rig = *Game::Instance().MainCamera;
  rig.CustomTarget = exploder->LastClone();
  rig.CustomTargetDelta = {0.0f, 1.5f, -12.0f};
  rig.JumpToTarget();
  Frames(80);
  // The target may have moved during the 80 frames, so the camera jumps to it again, and one more
  // frame draws that view for the picture.
  rig.JumpToTarget();
  Frames(1);
  Picture("flight-crash-close.png");
}

TEST_F(FlightScreenshotTest, TheAstronautStandsBesideTheRestingLander) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  ASSERT_TRUE(Boot());
  if (GuiViews* views = Gui::Views(); views && views->Intro) views->Intro->Hide();
  MainCamera& rig = *Game::Instance().MainCamera;
  rig.CustomTarget = &lander().GetObject();
  rig.CustomTargetDelta = {-0.6f, 1.0f, -6.0f};
  rig.JumpToTarget();
  Frames(140);
  rig.JumpToTarget();
  Frames(1);
  // This component sits on the lander's mesh object, not on the lander itself as BoneExploder
  // does.
  auto* astronaut = lander().MeshObject->GetComponent<LaunchExploder>();
  ASSERT_TRUE(astronaut);
  EXPECT_TRUE(astronaut->Outside());
  Picture("flight-astronaut.png");
}

TEST_F(FlightScreenshotTest, TheWorldIsDressedWithPlantsCowsAndProps) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  ASSERT_TRUE(Boot());
  // The world, not the title over it.
  if (GuiViews* views = Gui::Views(); views && views->Intro) views->Intro->Hide();
  Frames(30);
  const auto placed = [](const char* name) {
    Object* o = Object::FindByName(name);
    auto* g = o ? o->GetComponent<PrefabGenerator>() : nullptr;
    // A missing object or generator gives -1 and a generator that placed nothing gives 0. Both
    // fail the check below, but the printed value shows which it was.
    return g ? static_cast<int>(g->CurrentInstances.size()) : -1;
  };
  for (const char* name : {"Plants", "SmallPlants", "Cows", "Rocks"}) EXPECT_GT(placed(name), 0) << name;
  Picture("world-dressed.png");
  // Up close by a cow, as the lander flies past.
  Object* cows = Object::FindByName("Cows");
  // The expectations above let the test go on after a failure, so the cows are asserted again
  // before front() is called, which needs a list that is not empty.
  ASSERT_TRUE(cows && !cows->GetComponent<PrefabGenerator>()->CurrentInstances.empty());
  Object& cow = cows->GetComponent<PrefabGenerator>()->CurrentInstances.front()->GetObject();
  MainCamera& rig = *Game::Instance().MainCamera;
  rig.CustomTarget = &cow;
  rig.CustomTargetDelta = {2.0f, 2.0f, -16.0f};
  rig.JumpToTarget();
  Frames(30);
  rig.JumpToTarget();
  Frames(1);
  Picture("world-cows-close.png");
}

TEST_F(FlightScreenshotTest, TheSaucersBeamReachesDownAtTheLaunchAndDrawsBackUpAtTheLanding) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  ASSERT_TRUE(Boot());
  SaveGame::Instance().SetCharacterOwned("Strax", true);
  Game::Instance().LoadCharacter("Strax");
  // Waits for both conditions, since Ready alone could still hold from the first boot. Background
  // jobs are given time after each frame so that the load can move on.
  for (int i = 0; i < 180 && !(SaveGame::Instance().CurrentCharacter() == "Strax" && Game::Instance().Ready); ++i) {
    Frames(1);
    LetJobsCatchUp();
  }
  // Needed a second time: the call in Boot came before this character was loaded.
  WithoutStartTutorial();
  if (GuiViews* views = Gui::Views(); views && views->Intro) views->Intro->Hide();
  Frames(30);
  Abductor* beam = Object::FindFirst<Abductor>();
  ASSERT_NE(beam, nullptr);
  Transform* light = beam->GetTransform().Find("Light");
  ASSERT_NE(light, nullptr);
  EXPECT_FALSE(light->GetObject().ActiveSelf()) << "no beam on the platform";
  // Seen from close by, the saucer high in the picture.
  MainCamera& rig = *Game::Instance().MainCamera;
  rig.CustomTarget = &lander().GetObject();
  rig.CustomTargetDelta = {0.0f, -1.0f, -14.0f};
  rig.JumpToTarget();
  // The cone's top stays at the saucer while it grows.
  const auto top = [&] { return light->LocalPosition().y + light->LocalScale().y * 0.5f; };
  InputInjection::KeyDown(KeyCode::RightArrow);
  Frames(1);
  InputInjection::KeyUp(KeyCode::RightArrow);
  InputInjection::KeyDown(KeyCode::LeftArrow);
  InputInjection::KeyDown(KeyCode::RightArrow);
  Frames(7);
  rig.JumpToTarget();
  Frames(1);
  ASSERT_TRUE(light->GetObject().ActiveSelf());
  // Eight frames after the launch frame the light must be caught part of the way, clearly begun
  // but short of its full 8.6.
  const float reaching = light->LocalScale().y;
  EXPECT_GT(reaching, 1.0f);
  EXPECT_LT(reaching, 8.0f) << "still reaching down";
  EXPECT_NEAR(top(), 0.0f, 0.05f);
  Picture("beam-reaching.png");
  Frames(19);
  rig.JumpToTarget();
  Frames(1);
  // After 20 more frames the height must have stopped at its full value and not run past it.
  EXPECT_FLOAT_EQ(light->LocalScale().y, 8.6f) << "all the way down";
  EXPECT_NEAR(top(), 0.0f, 0.01f);
  Picture("beam-down.png");
  InputInjection::KeyUp(KeyCode::LeftArrow);
  InputInjection::KeyUp(KeyCode::RightArrow);
  // Landed again, as the game puts it: the light draws back up, then goes.
  Game::Instance().OnPlatform = true;
  Frames(5);
  EXPECT_TRUE(light->GetObject().ActiveSelf()) << "drawing up";
  EXPECT_LT(light->LocalScale().y, 8.6f);
  Frames(12);
  EXPECT_FALSE(light->GetObject().ActiveSelf()) << "gone once drawn up";
  // Called back while drawing up: it reaches down again and stays.
  Game::Instance().OnPlatform = false;
  Frames(2);
  Game::Instance().OnPlatform = true;
  Frames(4);
  Game::Instance().OnPlatform = false;
  Frames(1);
  EXPECT_TRUE(light->GetObject().ActiveSelf()) << "shown again at once";
  // These 30 frames outlast the 17 in which the full withdrawal ended above, so a hide left over
  // from the interrupted one would show here.
  Frames(30);
  EXPECT_TRUE(light->GetObject().ActiveSelf());
  EXPECT_FLOAT_EQ(light->LocalScale().y, 8.6f);
}

}  // namespace quor::testing::flightpictures
