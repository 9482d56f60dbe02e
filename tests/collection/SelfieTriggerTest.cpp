/*
 * Exercises the selfie moment twice over, first as bare aiming arithmetic and then through the
 * whole headless game. A moment begins after a second of overlap with the spot, or directly
 * through StartSelfie, and holds the lander, the game input and the touch views until the picture
 * view is closed. The fixture stores a save, restarts and boots from it, so the tests act on live
 * objects and move time on only with Frames, sixty to a second. Clicks and injected mouse events
 * are followed by frames before their results are checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "collection/SelfieArea.h"
#include "collection/SelfieCameraView.h"
#include "collection/SelfieTrigger.h"
#include "collection/SelfieView.h"
#include "collection/Selfies.h"
#include "core/Game.h"
#include "core/GameInput.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "platform/anim/Sequence.h"
#include "platform/app/Application.h"
#include "platform/input/InputInjection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/Files.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"

namespace quor::testing::selfietrigger {

namespace fs = std::filesystem;

// With a step of 0.05 and 96 as the last argument, a pixel is worth 0.0048 degrees: 100 pixels to
// the left give +0.48 and 40 down give -0.192. A drag of 5000 would give 24, which ClampAim holds
// at 2. Dragging to the right makes x negative.
TEST(SelfieAimTest, DragAndTiltTurnTheCameraWithinItsRange) {
  const glm::vec3 range{2.0f, 2.0f, 0.0f};
  struct Case {
    const char* what;
    glm::vec2 drag;
    glm::vec3 aim;
  } cases[] = {
      {"a little to the left", {-100, 0}, {0.48f, 0, 0}},
      {"far to the left", {-5000, 0}, {2, 0, 0}},
      {"far to the right and up", {5000, 5000}, {-2, 2, 0}},
      {"down", {0, -40}, {0, -0.192f, 0}},
  };
  for (const Case& c : cases) {
    const glm::vec3 aim = SelfieTrigger::ClampAim(SelfieTrigger::DragStep(c.drag, 0.05f, 96.0f), range);
    EXPECT_NEAR(aim.x, c.aim.x, 1e-4f) << c.what;
    EXPECT_NEAR(aim.y, c.aim.y, 1e-4f) << c.what;
    EXPECT_EQ(aim.z, 0.0f) << c.what;
  }
  // Roll from the gyroscope has no effect with no range about back.
  const glm::quat roll = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
  // The first rotation is the identity, so the turn between the two is the full 30 degrees, and 30
  // times 0.05 is 1.5. The sign is left open by the absolute value.
  const glm::vec3 tilt = SelfieTrigger::TiltStep(glm::quat(1, 0, 0, 0), roll, 0.05f);
  EXPECT_NEAR(std::abs(tilt.z), 1.5f, 1e-3f);
  EXPECT_EQ(SelfieTrigger::ClampAim(tilt, range).z, 0.0f);
  const glm::quat start = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0));
  // Multiplying by the inverse of start leaves just the added turn, so an aim of 2 must measure 2
  // degrees whatever direction start already has.
  const glm::quat turned = SelfieTrigger::AimRotation(start, {2, 0, 0});
  EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(start) * turned)), 2.0f, 1e-3f);
}

// The real game, headless, resting on the platform under the arch's selfie spot.
class SelfieTriggerTest : public EngineTest {
 protected:
  // The platform has to be saved before Restart, so that the restarted game finds 20 in storage. A
  // failed ASSERT here keeps the test body from running, which is why the accessors below
  // dereference without a check.
  void SetUp() override {
    EngineTest::SetUp();
    SaveGame::Forget();
    SaveGame::Instance().SetLanderPlatform(20);
    SaveGame::Instance().SetMaxLanderPlatform(20);
    SaveGame::Instance().Save();
    Restart();
    ASSERT_GT(BootFromSplash(engine()), 0);
    // The comma expression first looks the spot up again and then tests it, so the loop ends on
    // the first frame where both the spot and its Area exist, or gives up after 300 frames.
    for (int frame = 0; frame < 300 && !(spot_ = Object::FindFirst<SelfieTrigger>(), spot_ && spot_->Area); ++frame) {
      Frames(1);
    }
    ASSERT_TRUE(spot_ && spot_->Area);
  }
  SelfieTrigger& spot() { return *spot_; }
  Lander& lander() { return *Game::Instance().CurrentLander; }
  Collider& body() { return *lander().GetObject().GetComponentInChildren<Collider>(); }
  SelfieCameraView& overlay() { return *Gui::Views()->SelfieCamera; }
  SelfieView& view() { return *Gui::Views()->Selfie; }
  // Up to the selfie view, and closed again.
  void TakeAndClose() {
    Frames(5);
    overlay().TakePictureButton->Click();
    Frames(10);
    view().CloseButton->Click();
    Frames(40);
  }

  SelfieTrigger* spot_ = nullptr;
};

TEST_F(SelfieTriggerTest, OneSecondOfHoverStartsTheMomentAndLeavingEarlierRewindsTheTimer) {
  spot().OnOverlapBegin(body());
  // 36 frames are 0.6 seconds, long enough for the timer to be moving and too short for the moment
  // to start.
  Frames(36);
  EXPECT_TRUE(spot().HoverWaiting());
  EXPECT_GT(spot().Area->Sequences["Timer"]->CurrentFrame(), 0);
  spot().OnOverlapEnd(body());
  Frames(1);
  EXPECT_FALSE(spot().HoverWaiting());
  EXPECT_EQ(spot().Area->Sequences["Timer"]->CurrentFrame(), 0) << "rewound";
  EXPECT_FALSE(spot().onSelfieMoment);

  spot().OnOverlapBegin(body());
  // If the first 36 frames still counted, 36 + 50 would be past 60 and the moment would have
  // begun. Another 12 frames make 62, just over the second.
  Frames(50);
  EXPECT_FALSE(spot().onSelfieMoment) << "a fresh second, not what was left of the first";
  Frames(12);
  EXPECT_TRUE(spot().onSelfieMoment);
  EXPECT_FALSE(spot().Area->Visible) << "the marker hides so the spot does not fire again";

  spot().OnOverlapBegin(body());
  Frames(70);
  EXPECT_FALSE(spot().HoverWaiting()) << "nothing while the marker is hidden";
  spot().Reset();
  EXPECT_TRUE(spot().Area->Visible);
}

TEST_F(SelfieTriggerTest, ADeadLanderEndsTheWait) {
  spot().OnOverlapBegin(body());
  Frames(10);
  // Nothing reports the end of the overlap here, so the wait itself has to notice the death. The
  // 60 frames further down take the total to 72, past the point where a living lander would have
  // started the moment.
  lander().IsDead = true;
  Frames(2);
  EXPECT_FALSE(spot().HoverWaiting());
  EXPECT_EQ(spot().Area->Sequences["Timer"]->CurrentFrame(), 0);
  Frames(60);
  EXPECT_FALSE(spot().onSelfieMoment);
  lander().IsDead = false;
}

TEST_F(SelfieTriggerTest, TheMomentPosesTheLanderAndGivesEverythingBackWithAPushAndHalfATank) {
  const glm::vec3 before = lander().GetTransform().Position();
  // Nearly empty, so that the refill to half a tank shows at the end.
  lander().Fuel = 0.05f;
  spot().StartSelfie();
  spot().StartSelfie();  // a second start while one runs ends at once
  Frames(2);
  EXPECT_TRUE(lander().OnSelfieMoment);
  EXPECT_TRUE(lander().CustomMovement);
  EXPECT_TRUE(lander().Rigidbody->IsKinematic());
  EXPECT_FALSE(GameInput::Instance().Enabled);
  EXPECT_EQ(Game::Instance().CurrentSelfieCamera.Get(), spot().SelfieCamera.Get());
  EXPECT_EQ(Gui::Instance()->OnlyTouchView(), &overlay());
  EXPECT_GT(glm::distance(lander().GetTransform().Position(), before), 1.0f) << "posed for the camera";

  // Dragging far to the left turns the camera by at most two degrees about up.
  const glm::quat start = spot().SelfieCamera->GetTransform().Rotation();
  const glm::vec2 at{100, 100};
  // Frames run after the press and after the move, so that each is seen as a separate step of one
  // drag. The start rotation is read beforehand, with the lander already posed.
  InputInjection::MouseDown(0, at);
  Frames(2);
  InputInjection::MouseMove(at - glm::vec2(3000, 0));
  Frames(2);
  InputInjection::MouseUp(0, at - glm::vec2(3000, 0));
  Frames(1);
  EXPECT_NEAR(spot().AimAngle().x, 2.0f, 1e-4f);
  EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(start) * spot().SelfieCamera->GetTransform().Rotation())), 2.0f, 1e-2f);

  TakeAndClose();
  EXPECT_FALSE(spot().onSelfieMoment);
  EXPECT_FALSE(lander().OnSelfieMoment);
  EXPECT_FALSE(lander().CustomMovement);
  EXPECT_FALSE(lander().Rigidbody->IsKinematic());
  EXPECT_TRUE(GameInput::Instance().Enabled);
  EXPECT_EQ(Gui::Instance()->OnlyTouchView(), nullptr);
  EXPECT_FALSE(Game::Instance().CurrentSelfieCamera);
  EXPECT_FALSE(spot().SelfieCamera->Enabled());
  // The margin of 0.05 leaves room for fuel burnt in the frames after the refill.
  EXPECT_GE(lander().Fuel, lander().MaxFuel * 0.5f - 0.05f);
  // Only x is compared, because the push moves the lander once it is released.
  EXPECT_NEAR(lander().GetTransform().Position().x, before.x, 1.0f) << "back where it hovered";
  EXPECT_TRUE(SaveGame::Instance().SelfieTutorialDone());
  EXPECT_TRUE(Selfies::Exists("MilestoneArch"));
}

TEST_F(SelfieTriggerTest, FilesThatCannotBeWrittenStillCloseTheMoment) {
  // A file where the folder should be: nothing can be written in it.
  fs::remove_all(Selfies::BasePath());
  // The temporary stream creates the file and closes it at the end of the statement, so the
  // obstacle is in place before the moment starts.
  std::ofstream(fs::path(DataDir()) / "selfies") << "in the way";
  spot().StartSelfie();
  TakeAndClose();
  EXPECT_FALSE(Selfies::Exists("MilestoneArch"));
  EXPECT_TRUE(log.Contains("could not be written"));
  EXPECT_FALSE(spot().onSelfieMoment);
  EXPECT_FALSE(lander().Rigidbody->IsKinematic());
  EXPECT_TRUE(GameInput::Instance().Enabled);
}

TEST_F(SelfieTriggerTest, RetakeAimsAgainAndTheBuffersFollowALargerWindow) {
  spot().StartSelfie();
  Frames(5);
  overlay().TakePictureButton->Click();
  Frames(10);
  ASSERT_TRUE(view().Visible);
  view().RetakeButton->Click();
  Frames(30);
  EXPECT_TRUE(spot().onSelfieMoment) << "aiming again";
  EXPECT_TRUE(overlay().Visible);

  // The size changes between two pictures of the same moment, so the buffers made for the first
  // picture no longer fit. The thumbnail is a quarter of the screen on each side.
  Screen::Set(Screen::Width() * 2, Screen::Height() * 2, Screen::Dpi());
  TakeAndClose();
  const auto& buffers = SelfieTrigger::SharedBuffers();
  EXPECT_EQ(buffers.textures[0]->Width(), Screen::Width());
  EXPECT_EQ(buffers.renderTexture->Height(), Screen::Height());
  EXPECT_EQ(Selfies::ReadMetadata(Selfies::GetThumbnailPath("MilestoneArch")),
            glm::ivec2(Screen::Width() / 4, Screen::Height() / 4)) << "the retake replaced the set at the new size";
  EXPECT_FALSE(spot().onSelfieMoment);
}

TEST_F(SelfieTriggerTest, GoingBackToAPlatformShowsEverySpotsMarkerAgain) {
  spot().Area->Hide();
  // No frame runs between this call and the check: the marker must be back by the time the call
  // returns.
  Game::Instance().GoBackToPlatform(20);
  EXPECT_TRUE(spot().Area->Visible);
}

}  // namespace quor::testing::selfietrigger
