/*
 * Plays the start tutorial with injected keys and counted frames and checks lander, camera rig,
 * input and GUI after its phases. A run goes from the take-over through a left hold, a right hold
 * and both keys at once to the drop, then waits until platform 2 is saved. The fixture loads its
 * own scene and the GUI scene and keeps raw pointers into both, so a test that loops over cases
 * calls TearDown and SetUp to start each one from an untouched world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "core/Game.h"
#include "core/GameInput.h"
#include "core/SaveGame.h"
#include "flight/AutoLander.h"
#include "flight/AutoLander2.h"
#include "flight/CameraHorizontalFov.h"
#include "flight/Lander.h"
#include "flight/MainCamera.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "interface/StartTutorialView.h"
#include "platform/anim/Sequence.h"
#include "platform/input/InputInjection.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "support/EngineTest.h"
#include "support/GameWithoutStartUp.h"
#include "world/WorldGenerator.h"

namespace quor::testing::starttutorial {

// A lander that only holds still where it is put: the tutorial alone moves it.
class HeldLander : public ::Lander {
 public:
  // Calling BaseComponent directly leaves out Lander's own steps, so its flight code cannot
  // disturb the velocity, drag and fuel values the tests compare.
  void OnWake() override { BaseComponent::OnWake(); }
  void OnBegin() override { BaseComponent::OnBegin(); }
  void OnFrame() override { BaseComponent::OnFrame(); }
  void OnPhysicsStep() override { BaseComponent::OnPhysicsStep(); }
};

QUOR_COMPONENT(HeldLander);

// The game without its start-up, platforms at x = 0, 30 and 60, a lander in the air, the
// rig with its camera, the input, and the real GUI scene with its views.
class StartTutorialViewTest : public EngineTest {
 protected:
  // Frames in one second of test time; the waits and holds below are counted in it.
  static constexpr int Second = 60;
  // All 32 layer bits: the culling mask expected once the camera draws everything again.
  static constexpr uint32_t Mask = 0xffffffffu;

  void SetUp() override {
    EngineTest::SetUp();
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    Overlay("resources/TutorPlatforms.json",
            R"({"Values": [{"Position": [0, 0, 0]}, {"Position": [30, 5, 0]}, {"Position": [60, 0, 0]}]})");
    // Drag 0.3, fuel 0.02, threshold 4.7 and the 90 degree view are the values the tests expect
    // back after the tutorial has replaced them.
    Scene("Tutor", R"({"objects": [
      {"name": "Game", "components": [{"type": "quor.testing.GameWithoutStartUp", "MainCamera": "Rig"}, {"type": "GameInput"}]},
      {"name": "World", "components": [{"type": "WorldGenerator", "PlatformGenerator": "World/Platforms"}],
       "children": [{"name": "Platforms", "components": [{"type": "PlatformGenerator", "PrePosition": "TutorPlatforms"}]}]},
      {"name": "Max", "position": [3, 6, 0], "components": [
        {"type": "quor.RigidBody", "Drag": 0.3, "Constraints": 120},
        {"type": "quor.testing.starttutorial.HeldLander", "Rigidbody": "Max", "FuelPerFrame": 0.02,
         "FallingFastMinThreshold": 4.7}]},
      {"name": "Rig", "position": [1, 8, -40], "rotation": [6, 0, 0],
       "components": [{"type": "MainCamera", "Camera": "Rig/Camera", "HorizontalFov": "Rig/Camera"}],
       "children": [{"name": "Camera", "components": [
         {"type": "quor.Camera", "NearClipPlane": 0.5, "FarClipPlane": 2000},
         {"type": "CameraHorizontalFov", "HorizontalFieldOfView": 90}]}]}]})");
    engine().Scenes().LoadNow("Tutor");
    engine().Scenes().LoadNow("Gui");
    // The scene names no current lander, so it is set here before the pointers below are read
    // through Game. They are valid until TearDown and are fetched anew by each SetUp.
    Game::Instance().CurrentLander = Object::FindFirst<HeldLander>();
    lander = Game::Instance().CurrentLander.Get();
    body = lander->Rigidbody.Get();
    rig = Game::Instance().MainCamera.Get();
    input = &GameInput::Instance();
    view = Gui::Views()->StartTutorial.Get();
    // A run ends when platform 2 is stored, so the save has to start on another one.
    SaveGame::Instance().SetLanderPlatform(1);
    Frames(1);
  }

  void Key(KeyCode key, bool down) { down ? InputInjection::KeyDown(key) : InputInjection::KeyUp(key); }
  // Presses the key for `frames` frames and lets it go.
  void Hold(KeyCode key, int frames) {
    Key(key, true);
    Frames(frames);
    Key(key, false);
    // One more frame with the key up lets the release be read, so a hold takes frames + 1 in all.
    Frames(1);
  }

  // The tutorial from its start to the left part's first wait.
  void StartAndTakeOver() {
    view->DoTutorial();
    ASSERT_TRUE(view->Running());
    // One second of normal flight and 0.8 s of camera movement end at 1.8 s, so two seconds leave
    // 12 frames to spare. A failed ASSERT leaves this helper, not the test that called it.
    Frames(2 * Second);
    ASSERT_TRUE(view->Visible) << "the take-over takes the first second and the camera's 0.8 s";
  }

  // The left and the right part, each held long enough and let go.
  void HoldBothParts() {
    // A part asks for one second, so 61 frames are just enough. The frame after each hold gives
    // the tutorial time to open the next part's input.
    Hold(KeyCode::LeftArrow, Second + 1);
    Frames(1);
    Hold(KeyCode::RightArrow, Second + 1);
    Frames(1);
  }

  // Compares the sequence objects themselves, not their names.
  bool Current(const char* sequence) const { return view->CurrentSequence() == view->Sequences.at(sequence).Get(); }

  Lander* lander = nullptr;
  RigidBody* body = nullptr;
  MainCamera* rig = nullptr;
  GameInput* input = nullptr;
  StartTutorialView* view = nullptr;
};

TEST_F(StartTutorialViewTest, NoTutorialUnderADeveloperAutopilot) {
  enum class Pilot { None, LookAhead, Plan };
  for (Pilot pilot : {Pilot::None, Pilot::LookAhead, Pilot::Plan}) {
    // The framework has already run SetUp before the first pass, so each pass tears down first,
    // and the world of the last pass is left to the framework's own TearDown. Without the rebuild
    // an autopilot added in one pass would still be on the lander in the next.
    TearDown();
    SetUp();
    if (pilot == Pilot::LookAhead) lander->GetObject().AddComponent<AutoLander>();
    if (pilot == Pilot::Plan) lander->GetObject().AddComponent<AutoLander2>();
    view->DoTutorial();
    EXPECT_EQ(view->Running(), pilot == Pilot::None) << static_cast<int>(pilot);
    // A run switches the input off at its very start; with an autopilot on the lander no run
    // starts and the input stays on.
    EXPECT_EQ(input->Enabled, pilot != Pilot::None) << static_cast<int>(pilot);
  }
}

TEST_F(StartTutorialViewTest, TakesTheFlightOverWithTheCameraClosedInExactlyOnTheLander) {
  const float rigZ = rig->GetTransform().Position().z;
  // The lander has to be moving, or the zero velocity checked below would prove nothing.
  body->SetVelocity({3, 9, 0});
  view->DoTutorial();
  EXPECT_FALSE(input->Enabled) << "the player's hands are off during the take-off";
  // 58 frames stop just short of the first second; the 62 that follow make 120, past the end of
  // the camera move at 1.8 s.
  Frames(Second - 2);
  EXPECT_FALSE(rig->CustomMovement) << "the first second is normal flight";
  Frames(Second + 2);

  EXPECT_TRUE(rig->CustomMovement);
  EXPECT_EQ(lander->FuelPerFrame, 0.0f);
  // Without gravity, speed or fuel use the lander hangs still, so the player can take any time
  // over the holds.
  EXPECT_FALSE(body->UseGravity());
  EXPECT_EQ(body->Drag(), 1.0f);
  EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
  EXPECT_EQ(rig->HorizontalFov->HorizontalFieldOfView, 30.0f);
  EXPECT_EQ(rig->GetTransform().Rotation(), StartTutorialView::CloseUpRotation);
  const glm::vec3 l = lander->GetTransform().Position();
  // The rig keeps its own depth and takes x and y from the lander; the close-up comes from the
  // field of view narrowing from 90 to 30 degrees. The comparison is exact because the move must
  // end on its target, not near it.
  EXPECT_EQ(rig->GetTransform().Position(), glm::vec3(l.x, l.y, rigZ)) << "the camera follows the lander";
  EXPECT_EQ(rig->Camera->CullingMask, Mask & ~Layers::Mask({"Default"}));
  EXPECT_EQ(Gui::Instance()->OnlyTouchView(), view);
  EXPECT_EQ(Gui::Instance()->OnlyVisibleView(), view);
  EXPECT_TRUE(input->Enabled);
  // The left part comes first, so the right side stays shut.
  EXPECT_TRUE(input->LeftEnabled);
  EXPECT_FALSE(input->RightEnabled);
  EXPECT_EQ(log.Errors(), 0) << "every sequence the routine plays is authored";
}

TEST_F(StartTutorialViewTest, AHoldCompletesItsPartOnlyAfterASecondOfRealTime) {
  struct Case {
    int frames;
    bool completes;
  };
  // In frames: 54 and 58 fall short of the second, 61 and 120 reach it.
  const Case cases[] = {{Second * 9 / 10, false}, {Second - 2, false}, {Second + 1, true}, {2 * Second, true}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    StartAndTakeOver();
    Key(KeyCode::LeftArrow, true);
    Frames(c.frames);
    Key(KeyCode::LeftArrow, false);
    Frames(1);
    if (c.completes) {
      EXPECT_TRUE(Current("Part1Out")) << c.frames;
      // The right side opens a little after the release, not in the same frame.
      Frames(2);
      EXPECT_TRUE(input->RightEnabled) << c.frames << ": the right part follows the release";
      EXPECT_FALSE(input->LeftEnabled) << c.frames;
    } else {
      // A hold let go too early counts for nothing: the timer goes away and the part asks again
      // from its start.
      EXPECT_TRUE(view->IsPlayingSingle("TimerOutro")) << c.frames;
      EXPECT_TRUE(view->IsPlayingSingle("LeftIntro")) << c.frames << ": it asks for the left thruster again";
      EXPECT_FALSE(input->RightEnabled) << c.frames;
    }
  }
  // The timer stood where the hold had come to.
  TearDown();
  SetUp();
  StartAndTakeOver();
  Key(KeyCode::LeftArrow, true);
  Frames(Second / 2);
  const Sequence& timer = *view->Sequences.at("Timer");
  // Half of the one-second hold puts the timer at half its length, give or take one of its frames.
  EXPECT_NEAR(timer.CurrentFrame(), timer.GetLength() / 2, 1);
}

TEST_F(StartTutorialViewTest, TheNextPartWaitsForTheReleaseAtMostThreeSeconds) {
  struct Case {
    int heldAfterCompletion;
    int rightEnabledAfter;
  };
  // The pause counts from the hold's completion; three seconds end it with the key still down.
  const Case cases[] = {{Second / 2, Second / 2}, {2 * Second, 2 * Second}, {10 * Second, 3 * Second}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    StartAndTakeOver();
    Key(KeyCode::LeftArrow, true);
    Frames(Second + 1);
    ASSERT_TRUE(Current("Part1Out"));
    int frames = 0;
    // The bound of 720 frames lies above the longest hold of 600, so the loop ends even if the
    // right side stays shut.
    while (!input->RightEnabled && frames < 12 * Second) {
      if (frames == c.heldAfterCompletion) Key(KeyCode::LeftArrow, false);
      Frames(1);
      ++frames;
    }
    EXPECT_NEAR(frames, c.rightEnabledAfter, 2) << c.heldAfterCompletion;
    // This matters in the third case, where the injected key is still down while the input must
    // already read as released.
    EXPECT_FALSE(input->Left) << "the held key is let go of by the tutorial";
    // The third case leaves the loop near frame 180, long before its release at 600, so the key is
    // let go here.
    Key(KeyCode::LeftArrow, false);
  }
}

TEST_F(StartTutorialViewTest, EachPartTakesOnlyItsOwnSideAndTheLastBoth) {
  StartAndTakeOver();
  // Part 1 takes no right press, however long.
  Hold(KeyCode::RightArrow, 2 * Second);
  EXPECT_FALSE(input->RightEnabled);
  // The wrong side does not even start the timer, though it is held for twice the time a part asks
  // for.
  EXPECT_FALSE(view->IsPlayingSingle("TimerIntro"));
  Hold(KeyCode::LeftArrow, Second + 1);
  Frames(1);
  ASSERT_TRUE(input->RightEnabled);
  // Part 2 takes no left press.
  Hold(KeyCode::LeftArrow, 2 * Second);
  EXPECT_FALSE(input->LeftEnabled);
  EXPECT_FALSE(Current("Part2Out"));
  Hold(KeyCode::RightArrow, Second + 1);
  Frames(1);
  EXPECT_TRUE(Current("Part2Out"));
  EXPECT_TRUE(input->LeftEnabled);
  EXPECT_TRUE(input->RightEnabled);
  // Part 3: one side is not enough; both at once end it at once, no hold asked.
  Hold(KeyCode::LeftArrow, 2 * Second);
  EXPECT_FALSE(Current("Outro"));
  // Both keys go down before the one frame runs, so the tutorial sees them together.
  Key(KeyCode::LeftArrow, true);
  Key(KeyCode::RightArrow, true);
  Frames(1);
  EXPECT_TRUE(Current("Outro"));
  EXPECT_EQ(lander->FuelPerFrame, 0.0f) << "no fuel burned up to the drop";
}

TEST_F(StartTutorialViewTest, TheDropFromAbovePlatformTwoGivesEverythingBack) {
  // Taken before the run, as this is the rotation the rig must return to.
  const glm::quat rotation = rig->GetTransform().Rotation();
  StartAndTakeOver();
  HoldBothParts();
  Key(KeyCode::LeftArrow, true);
  Key(KeyCode::RightArrow, true);
  Frames(1);
  // The lander is moved in the first frame, while its physics is given back by the second; the two
  // are checked in that order.
  const glm::vec3 drop = WorldGenerator::Instance().GetInstancePosition(2) + glm::vec3(0, 10, 0);
  EXPECT_LT(glm::length(lander->GetTransform().Position() - drop), 1e-3f) << "put above platform 2";
  Frames(1);
  EXPECT_TRUE(body->UseGravity());
  EXPECT_EQ(body->Drag(), 0.3f);
  EXPECT_EQ(lander->FuelPerFrame, 0.02f);
  EXPECT_EQ(rig->Camera->CullingMask, Mask);
  // Gravity is on again by now, so the tolerance leaves room for the speed it adds in the first
  // step.
  EXPECT_NEAR(body->Velocity().y, -2.0f, 0.2f) << "dropped at 2 units a second";
  EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-6f);
  // Half a second covers the 0.3 s the camera takes to return.
  Frames(Second / 2);
  EXPECT_EQ(rig->HorizontalFov->HorizontalFieldOfView, 90.0f) << "the camera is back in 0.3 s";
  EXPECT_EQ(rig->GetTransform().Rotation(), rotation);
  EXPECT_FALSE(rig->CustomMovement);
  // The changed threshold outlasts the camera's return: it holds until the landing is stored, and
  // the authored 4.7 comes back after that.
  EXPECT_EQ(lander->FallingFastMinThreshold, StartTutorialView::DropFallingFastThreshold);
  Frames(Second);
  EXPECT_FALSE(view->Visible);
  EXPECT_EQ(Gui::Instance()->OnlyTouchView(), nullptr);
  EXPECT_EQ(Gui::Instance()->OnlyVisibleView(), nullptr);
  EXPECT_TRUE(view->Running()) << "until the landing on platform 2 is stored";
  // Storing platform 2 is what ends the run; one frame is enough for it to notice.
  SaveGame::Instance().SetLanderPlatform(2);
  Frames(1);
  EXPECT_FALSE(view->Running());
  EXPECT_EQ(lander->FallingFastMinThreshold, 4.7f);
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(StartTutorialViewTest, ANewRunWhileTheLastStillWaitsForPlatformTwoKeepsTheLandersOwnThreshold) {
  StartAndTakeOver();
  HoldBothParts();
  Key(KeyCode::LeftArrow, true);
  Key(KeyCode::RightArrow, true);
  // Two seconds carry the first run past the drop and into its wait for platform 2.
  Frames(2 * Second);
  Key(KeyCode::LeftArrow, false);
  Key(KeyCode::RightArrow, false);
  // The case depends on this: a new run that took the present value for the lander's own would
  // later restore the drop's threshold instead of 4.7.
  ASSERT_EQ(lander->FallingFastMinThreshold, StartTutorialView::DropFallingFastThreshold);
  // The drop crashed: the lander is back on platform 1 and takes off again.
  view->DoTutorial();
  // No frame has run since DoTutorial, so the call itself must put the old value back.
  EXPECT_EQ(lander->FallingFastMinThreshold, 4.7f);
  EXPECT_TRUE(view->Running());
}

TEST_F(StartTutorialViewTest, TheCameraEaseEndsExactlyOnItsTargets) {
  struct Case {
    float duration;
    glm::vec3 target;
    float fov;
  };
  const Case cases[] = {{0.8f, {10, 2, -12}, 30}, {0.3f, {-4, 7.5f, -40}, 90}, {0.05f, {0, 0, -1}, 45}};
  const glm::quat turned = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0));
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    const glm::vec3 start = rig->GetTransform().Position();
    // The lambda refers to the case, which lives in the array for as long as the move runs.
    view->StartRoutine(StartTutorialView::AnimateMainCamera([&c] { return c.target; }, turned, c.fov, c.duration));
    const int half = static_cast<int>(std::lround(c.duration * Second / 2));
    Frames(half);
    // 0.8 s is 48 frames and 0.3 s is 18, so both have a middle frame. 0.05 s is 3 frames: the
    // half rounds from 1.5 to 2, twice that is 4, and the check is left out.
    if (half * 2 == static_cast<int>(std::lround(c.duration * Second))) {
      // Halfway the cubic ease stands at one half.
      EXPECT_LT(glm::length(rig->GetTransform().Position() - (start + c.target) * 0.5f), 1e-3f) << c.duration;
      // From 90 to 30 the halfway view is 60 degrees.
      EXPECT_NEAR(rig->HorizontalFov->HorizontalFieldOfView, (90 + c.fov) / 2, 1e-3f) << c.duration;
    }
    Frames(half + 2);
    // Exact equality holds if the end values themselves are written last, not an interpolated
    // result close to them.
    EXPECT_EQ(rig->GetTransform().Position(), c.target) << c.duration;
    EXPECT_EQ(rig->GetTransform().Rotation(), turned) << c.duration;
    EXPECT_EQ(rig->HorizontalFov->HorizontalFieldOfView, c.fov) << c.duration;
  }
  // A target that moves on the way is met where it stands at the end.
  glm::vec3 target(5, 5, -20);
  view->StartRoutine(StartTutorialView::AnimateMainCamera([&target] { return target; }, turned, 60, 0.5f));
  // The target moves for 20 of the 30 frames, 0.5 at a time, so x goes from 5 to 15 and the rig
  // has to end at 15.
  for (int i = 0; i < Second / 3; ++i) {
    target.x += 0.5f;
    Frames(1);
  }
  Frames(Second / 2);
  EXPECT_EQ(rig->GetTransform().Position(), target);
}

}  // namespace quor::testing::starttutorial
