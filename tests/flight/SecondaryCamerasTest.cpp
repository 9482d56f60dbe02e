/*
 * Checks an inset camera, a sky camera and an object pinned to a screen corner against values
 * worked out by hand. The inset is placed by direct calls on fresh objects for each case, while
 * the sky and the pin are driven by frames: set the cameras up, let a frame pass, then read the
 * result. The sky test is one running story, so its later steps rely on the state left by the
 * earlier ones.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "core/Game.h"
#include "flight/CharacterCamera.h"
#include "flight/MainCamera.h"
#include "flight/MoveToCameraCorner.h"
#include "platform/render/Camera.h"
#include "support/EngineTest.h"
#include "support/GameWithoutStartUp.h"

namespace quor::testing::cameras {

class SecondaryCamerasTest : public EngineTest {};

TEST_F(SecondaryCamerasTest, TheInsetShowsTheLanderOffScreenWithAGrowingArrowAndPullsBackFarOut) {
  const Bounds view(glm::vec3(0, 0, 0), glm::vec3(20, 10, 0));  // x -10..10, y -5..5
  struct Case {
    const char* name;
    glm::vec3 lander;
    float arrowScale;
    float cameraZ;
    glm::vec2 arrow;
  };
  // With d the larger overshoot on x or y, the numbers fit an arrow scale of d / 0.5, capped at 1,
  // and a camera at z = -10 - 0.1 * (d - 0.5) once d passes 0.5. For (-12, -6) the overshoots are
  // 2 and 1, so d is 2 and z is -10.15. The arrow stays 0.5 inside the edge.
  const Case cases[] = {
      {"on the edge: a zero arrow", {10, 0, 0}, 0.0f, -10.0f, {9.5f, 0}},
      {"0.25 outside: half scale", {10.25f, 2, 0}, 0.5f, -10.0f, {9.5f, 2}},
      {"10.5 outside: pulled back by 1", {0, 15.5f, 0}, 1.0f, -11.0f, {0, 4.5f}},
      {"beyond a corner: the larger distance", {-12, -6, 0}, 1.0f, -10.15f, {-9.5f, -4.5f}},
  };
  for (const Case& c : cases) {
    Object* o = Object::Create("Inset");
    auto* inset = o->AddComponent<CharacterCamera>();
    Object* cam = Object::Create("InsetCamera");
    inset->Camera = cam->AddComponent<Camera>();
    Object* arrow = Object::Create("Arrow");
    arrow->GetTransform().SetLocalScale(glm::vec3(2.0f));
    arrow->GetTransform().SetPosition({0, 0, 3});
    inset->Arrow = arrow;
    // Called by hand because no frame runs before Place.
    inset->OnBegin();
    inset->Place(c.lander, view);
    // The arrow is authored at scale 2, so a factor of 0.5 must read 1.
    EXPECT_NEAR(arrow->GetTransform().LocalScale().x, 2.0f * c.arrowScale, 1e-5f) << c.name;
    EXPECT_NEAR(cam->GetTransform().Position().z, c.cameraZ, 1e-5f) << c.name;
    EXPECT_NEAR(arrow->GetTransform().Position().x, c.arrow.x, 1e-5f) << c.name;
    EXPECT_NEAR(arrow->GetTransform().Position().y, c.arrow.y, 1e-5f) << c.name;
    EXPECT_FLOAT_EQ(arrow->GetTransform().Position().z, 3.0f) << c.name;
    EXPECT_TRUE(inset->Camera->Enabled()) << c.name;
    Object::Destroy(o);
    Object::Destroy(cam);
    Object::Destroy(arrow);
    Frames(1);
  }
}

TEST_F(SecondaryCamerasTest, TheSkyTurnsWithTheDrawingCameraAndKeepsItsLastTurnWithoutOne) {
  auto* game = Object::Create("Game")->AddComponent<GameWithoutStartUp>();
  Object* rig = Object::Create("Rig");
  auto* main = rig->AddComponent<MainCamera>();
  Object* mainCam = Object::Create("MainCam", &rig->GetTransform());
  main->Camera = mainCam->AddComponent<Camera>();
  game->MainCamera = main;
  Object* skyObject = Object::Create("Sky");
  auto* skyCam = skyObject->AddComponent<Camera>();
  skyCam->FieldOfView = 40;
  skyObject->GetTransform().SetPosition({5, 5, 5});
  skyObject->AddComponent<SkyCamera>();
  const glm::quat turned = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0));
  mainCam->GetTransform().SetRotation(turned);
  Frames(1);
  EXPECT_NEAR(glm::dot(skyObject->GetTransform().Rotation(), turned), 1.0f, 1e-5f);
  EXPECT_EQ(skyObject->GetTransform().Position(), glm::vec3(5, 5, 5)) << "it never moves";
  main->Camera->SetEnabled(false);
  // Turned while disabled: a sky still following this camera would give a dot of cos(10°), about
  // 0.985, and fail below.
  mainCam->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
  Frames(1);
  EXPECT_NEAR(glm::dot(skyObject->GetTransform().Rotation(), turned), 1.0f, 1e-5f) << "no camera draws: it keeps";
  Object* selfie = Object::Create("Selfie");
  auto* selfieCam = selfie->AddComponent<Camera>();
  selfieCam->FieldOfView = 70;
  game->CurrentSelfieCamera = selfieCam;
  Frames(1);
  EXPECT_FLOAT_EQ(skyCam->FieldOfView, 70.0f);
  // CurrentSelfieCamera stays set, so the enabled main camera must win over it.
  main->Camera->SetEnabled(true);
  Frames(1);
  EXPECT_FLOAT_EQ(skyCam->FieldOfView, 40.0f) << "back to its own";
}

TEST_F(SecondaryCamerasTest, ThePinSitsInTheLowerRightCornerJustInFrontOfTheCamera) {
  Object* cam = Object::Create("Camera");
  auto* camera = cam->AddComponent<Camera>();
  cam->GetTransform().SetPosition({1, 2, -3});
  auto* pin = Object::Create("Pin")->AddComponent<MoveToCameraCorner>();
  pin->Camera = camera;
  pin->Offset = {0, 0.1f, 0};
  Frames(1);
  // Without the offset the point is the corner itself: viewport x 1 is the right edge, y 0 the
  // bottom, z the distance in front of the camera.
  const glm::vec3 v = camera->WorldToViewportPoint(pin->GetTransform().Position() - pin->Offset);
  EXPECT_NEAR(v.x, 1.0f, 1e-4f);
  EXPECT_NEAR(v.y, 0.0f, 1e-4f);
  EXPECT_NEAR(v.z, 0.35f, 1e-4f);
}

}  // namespace quor::testing::cameras
