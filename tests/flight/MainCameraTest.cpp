#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "core/Game.h"
#include "core/GameVars.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "flight/MainCamera.h"
#include "platform/anim/Animation.h"
#include "platform/app/Random.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjection.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "support/EngineTest.h"
#include "support/GameWithoutStartUp.h"
#include "support/StillLander.h"
#include "world/PrefabGenerator.h"
#include "world/PrefabGeneratorInstance.h"

namespace quor::testing::camera {

// A generator whose placed instances the test lays down by hand.
class PlacedObjects : public ::PrefabGenerator {};

QUOR_COMPONENT(PlacedObjects);

namespace {

constexpr float Aspect = 16.0f / 9.0f;

// Half the visible height of the game plane seen straight on from `distance` away, with the
// rig's 90 degree width on a 16:9 screen (vertical field of view 90 / (16/9)).
float HalfHeight(float distance) { return distance * std::tan(glm::radians(90.0f / Aspect) / 2.0f); }
float HalfWidth(float distance) { return HalfHeight(distance) * Aspect; }

// Degrees between two rotations (accurate for small angles, unlike the cosine of a dot).
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  const glm::quat d = glm::conjugate(a) * b;
  return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

}  // namespace

// The platform list, by number:
//   1 (0, 0)      2 (100, 40)   3 (130, 40)    — 2 to 3 is 30 apart
//   4 (300, 100)  5 (348, 100)                 — 48 apart
//   6 (1000, 300) 7 (2000, 300)                — too far apart to fit
//   8 (2500, 100)                              — the last of the list
// The game, the world driver over that list, a generator of hand-placed objects, the lander
// and the rig with its camera and width keeper on a 16:9 screen.
class MainCameraTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Time::SetFixedDeltaTime(0.02f);
  }

  void Build(float rigPitch = 0.0f) {
    Overlay("resources/CameraPlatforms.json", R"({"Values": [
      {"Position": [0, 0, 0]}, {"Position": [100, 40, 0]}, {"Position": [130, 40, 0]},
      {"Position": [300, 100, 0]}, {"Position": [348, 100, 0]},
      {"Position": [1000, 300, 0]}, {"Position": [2000, 300, 0]}, {"Position": [2500, 100, 0]}]})");
    Scene("Camera", R"({"objects": [
      {"name": "Game", "components": [{"type": "quor.testing.GameWithoutStartUp"}]},
      {"name": "World", "components": [{"type": "WorldGenerator", "PlatformGenerator": "World/Platforms"}],
       "children": [
         {"name": "Platforms", "components": [{"type": "PlatformGenerator", "PrePosition": "CameraPlatforms"}]},
         {"name": "Objects", "components": [{"type": "quor.testing.camera.PlacedObjects"}]}]},
      {"name": "Max", "components": [{"type": "quor.testing.StillLander"}]},
      {"name": "Spot", "position": [0, -500, 0], "components": [{"type": "quor.BoxCollider", "Size": [2, 2, 1]}]},
      {"name": "Rig", "position": [0, 0, -40], "rotation": [)" +
                              std::to_string(rigPitch) + R"(, 0, 0],
       "components": [{"type": "MainCamera", "GeneratorInterests": ["World/Objects"]}],
       "children": [{"name": "Camera", "components": [
         {"type": "quor.Camera", "NearClipPlane": 0.5, "FarClipPlane": 2000},
         {"type": "CameraHorizontalFov"}]}]}]})");
    engine().Scenes().LoadNow("Camera");
    game = Object::FindFirst<GameWithoutStartUp>();
    lander = Object::FindFirst<StillLander>();
    rig = Object::FindFirst<MainCamera>();
    objects = Object::FindFirst<PlacedObjects>();
    rig->Camera->SetAspect(Aspect);
    game->CurrentLander = lander;
    Frames(1);
  }

  void Fresh(float rigPitch = 0.0f) {
    TearDown();
    SetUp();
    Build(rigPitch);
  }

  // The lander at `position` on platform `platform`, resting or flying.
  void Place(int platform, const glm::vec3& position, bool resting) {
    SaveGame::Instance().SetLanderPlatform(platform);
    lander->GetTransform().SetPosition(position);
    game->OnPlatform = resting;
  }

  void PlaceObject(const glm::vec3& position) {
    Object* o = Object::Create("Placed");
    o->GetTransform().SetPosition(position);
    objects->CurrentInstances.emplace_back(o->AddComponent<PrefabGeneratorInstance>());
  }

  void PlaceSpot(const glm::vec3& centre) {
    Object* spot = Object::FindByName("Spot");
    spot->GetTransform().SetPosition(centre);
    rig->AddColliderInterests(*spot->GetComponent<Collider>());
  }

  Transform& RigTransform() { return rig->GetTransform(); }

  GameWithoutStartUp* game = nullptr;
  StillLander* lander = nullptr;
  MainCamera* rig = nullptr;
  PlacedObjects* objects = nullptr;
};

// ---- Framing ------------------------------------------------------------------------------------

TEST_F(MainCameraTest, DepthSearch) {
  struct Case {
    const char* name;
    int platform;
    glm::vec3 lander;
    bool resting;
    std::function<void(MainCamera&)> tune;
    glm::vec3 target;
  };
  // Two platforms 30 apart at 90 degrees: -1.5 * 30 / tan(45) = -45, where everything fits.
  // 48 apart gives -72, where the lander 80 to the left does not fit: it needs a half width
  // of 65 (64 plus the margin of 1), first reached at 65 / HalfWidth(1) = 77.3 away. Seven
  // halvings of [-200, -72] end on the pair [-78, -77] and answer its midpoint.
  // A resting lander also frames the point 2 below it; on the last platform the point 10 to
  // its right at height 5 is framed and the bottom of the view may go down to -1.26.
  const float bisected = -77.5f;
  ASSERT_GT(65.0f / HalfWidth(1.0f), 77.0f);
  ASSERT_LT(65.0f / HalfWidth(1.0f), 78.0f);
  const float lastRaised = -1.26f + HalfHeight(60.0f);
  const Case cases[] = {
      {"the first guess fits", 2, {100, 40, 0}, true, {}, {115, 39, -45}},
      {"the guess does not fit, the farthest depth does", 4, {220, 100, 0}, false, {}, {284, 100, bisected}},
      {"nothing fits even at the farthest depth", 6, {1000, 300, 0}, true, {}, {1500, 299, -200}},
      {"a farther limit: the guess fits and is raised to MinY", 6, {1000, 300, 0}, true, [](MainCamera& c) { c.MinZ = -2000; },
       {1500, 3.39f + HalfHeight(1500), -1.5f * 1000}},
      {"no next platform: half the farthest depth", 8, {2500, 100, 0}, true, {}, {2500, 99, -100}},
      {"the last platform", GameVars::LastPlatform, {600, 0, 0}, true,
       [](MainCamera& c) { c.LastPlatformMinZ = -60; }, {605, lastRaised, -60}},
      {"the last platform never farther than the farthest depth", GameVars::LastPlatform, {600, 0, 0}, true,
       [](MainCamera& c) { c.LastPlatformMinZ = -300; }, {605, -1.26f + HalfHeight(200.0f), -200}},
  };
  for (const Case& c : cases) {
    Fresh();
    Place(c.platform, c.lander, c.resting);
    if (c.tune) c.tune(*rig);
    const glm::vec3 before = RigTransform().Position();
    const glm::vec3 target = rig->Target();
    EXPECT_NEAR(target.x, c.target.x, 1e-3f) << c.name;
    EXPECT_NEAR(target.y, c.target.y, 1e-3f + 1e-5f * std::abs(c.target.y)) << c.name;
    EXPECT_NEAR(target.z, c.target.z, 1e-3f) << c.name;
    // Measuring moves the rig; it is put back.
    EXPECT_EQ(RigTransform().Position(), before) << c.name;
  }
}

TEST_F(MainCameraTest, UpToPlatformOneTheCameraFollowsTheLanderAtItsDepth) {
  struct Case {
    const char* name;
    int platform;
    glm::vec3 lander;
    glm::vec3 target;
  };
  const Case cases[] = {
      {"high up", 1, {3, 50, 0}, {3, 50, -40}},
      {"platform 0", 0, {-7, 50, 0}, {-7, 50, -40}},
      {"low: raised until the view's bottom is at MinY", 1, {3, 0, 0}, {3, 3.39f + HalfHeight(40.0f), -40}},
  };
  for (const Case& c : cases) {
    Fresh();
    Place(c.platform, c.lander, false);
    RigTransform().SetPosition({60, 20, -40});
    const glm::vec3 target = rig->Target();
    EXPECT_NEAR(glm::distance(target, c.target), 0.0f, 1e-3f) << c.name;
  }
}

TEST_F(MainCameraTest, WhatIsFramedBetweenThePlatforms) {
  // Platforms 2 (100, 40) and 3 (130, 40); the lander flies at (110, 40): framed alone with
  // the next platform the centre is (120, 40), at the first guess -45.
  struct Case {
    const char* name;
    std::function<void()> add;
    glm::vec2 centre;
  };
  const Case cases[] = {
      {"the lander and the next platform", [] {}, {120, 40}},
      {"an object at the current platform", [this] { PlaceObject({100, 40, 0}); }, {120, 40}},
      {"an object at the next platform", [this] { PlaceObject({130, 50, 0}); }, {120, 45}},
      {"an object beyond the next platform", [this] { PlaceObject({131, 50, 0}); }, {120, 40}},
      {"objects and spots left out", [this] {
         PlaceObject({120, 50, 0});
         PlaceSpot({120, 40, 0});
         rig->InterestInCoinsAndSelfies = false;
       }, {120, 40}},
      // A spot frames its box's lower corner and its upper corner raised by 1.
      {"a spot at the current platform", [this] { PlaceSpot({100, 40, 0}); }, {114.5f, 40.5f}},
      {"a spot at the next platform", [this] { PlaceSpot({130, 40, 0}); }, {120, 40}},
      {"a destroyed spot", [this] {
         PlaceSpot({100, 40, 0});
         Object::Destroy(Object::FindByName("Spot"));
       }, {120, 40}},
      {"a custom interest, framed in the game plane", [this] {
         Object* o = Object::Create("Ship");
         o->GetTransform().SetPosition({120, 30, -50});
         rig->CustomInterests.emplace_back(o);
       }, {120, 35}},
  };
  for (const Case& c : cases) {
    Fresh();
    Place(2, {110, 40, 0}, false);
    c.add();
    const glm::vec3 target = rig->Target();
    EXPECT_NEAR(target.x, c.centre.x, 1e-3f) << c.name;
    EXPECT_NEAR(target.y, c.centre.y, 1e-3f) << c.name;
    EXPECT_NEAR(target.z, -45.0f, 1e-3f) << c.name;
  }
}

TEST_F(MainCameraTest, ACustomTargetWinsAndNoLanderKeepsTheCameraWhereItIs) {
  Build();
  Place(2, {110, 40, 0}, false);
  Object* o = Object::Create("Ragdoll");
  o->GetTransform().SetPosition({7, 8, 9});
  rig->CustomTarget = o;
  rig->CustomTargetDelta = {0, 1, -30};
  EXPECT_EQ(rig->Target(), glm::vec3(7, 9, -21));

  rig->CustomTarget = nullptr;
  game->CurrentLander = nullptr;
  RigTransform().SetPosition({1, 2, -3});
  EXPECT_EQ(rig->Target(), glm::vec3(1, 2, -3));
}

TEST_F(MainCameraTest, ATiltedRigFramesTheCentreAndKeepsTheBottomAtMinY) {
  // The rig looks down by 6 degrees, so the visible rectangle lies off its axis: the target
  // moves the rig until the rectangle's centre is on the framed centre, then raises it until
  // the bottom of the view is at MinY.
  struct Case {
    const char* name;
    float minY;
    bool raised;
  };
  const Case cases[] = {{"no raise", -100, false}, {"raised", 30, true}};
  for (const Case& c : cases) {
    Fresh(6.0f);
    Place(2, {110, 40, 0}, false);
    rig->MinY = c.minY;
    RigTransform().SetPosition(rig->Target());
    const Bounds view = rig->GamePlaneBounds();
    EXPECT_NEAR(view.Center.x, 120.0f, 1e-3f) << c.name;
    if (c.raised) {
      EXPECT_NEAR(view.Min().y, c.minY, 1e-3f) << c.name;
    } else {
      EXPECT_NEAR(view.Center.y, 40.0f, 1e-3f) << c.name;
    }
  }
}

// ---- The visible rectangle ---------------------------------------------------------------------

TEST_F(MainCameraTest, VisibleRectangleOfThePlaneAndAtADepth) {
  struct Case {
    const char* name;
    bool orthographic;
    Bounds plane;
    glm::vec2 xAt30;
  };
  // From (5, 3, -10) with a vertical field of 90 degrees (or half a height of 4) on a 2:1 view.
  const Case cases[] = {
      {"perspective", false, Bounds::FromMinMax({-15, -7, 0}, {25, 13, 0}), {-75, 85}},
      {"orthographic", true, Bounds::FromMinMax({-3, -1, 0}, {13, 7, 0}), {-3, 13}},
  };
  for (const Case& c : cases) {
    Fresh();
    quor::Camera& camera = *rig->Camera;
    camera.Orthographic = c.orthographic;
    camera.FieldOfView = 90;
    camera.OrthographicSize = 4;
    camera.SetAspect(2);
    RigTransform().SetPosition({5, 3, -10});
    const Bounds plane = rig->GamePlaneBounds();
    EXPECT_NEAR(glm::distance(plane.Min(), c.plane.Min()), 0.0f, 1e-3f) << c.name;
    EXPECT_NEAR(glm::distance(plane.Max(), c.plane.Max()), 0.0f, 1e-3f) << c.name;
    const Bounds at30 = rig->GamePlaneBoundsAt(30);
    EXPECT_NEAR(at30.Min().x, c.xAt30.x, 1e-3f) << c.name;
    EXPECT_NEAR(at30.Max().x, c.xAt30.y, 1e-3f) << c.name;
  }
}

TEST_F(MainCameraTest, AViewportPointMeetsTheGamePlane) {
  Build();
  RigTransform().SetPosition({0, 0, -10});
  RigTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
  // Looking down by 30 degrees from 10 units away.
  const glm::vec3 hit = rig->ViewportPointInGamePlane({0.5f, 0.5f});
  EXPECT_NEAR(glm::distance(hit, glm::vec3(0, -10 * std::tan(glm::radians(30.0f)), 0)), 0.0f, 1e-3f);
}

// ---- Follow, jump and tilt ---------------------------------------------------------------------

TEST_F(MainCameraTest, TheFollowGlidesOntoTheTarget) {
  Build();
  Place(2, {110, 40, 0}, false);
  game->Ready = true;
  const glm::vec3 target = rig->Target();
  RigTransform().SetPosition(target + glm::vec3(20, -10, -30));
  Frames(60);
  const float early = glm::distance(RigTransform().Position(), target);
  EXPECT_LT(early, 30.0f);
  EXPECT_GT(early, 1.0f);
  Frames(3 * 60);
  EXPECT_LT(glm::distance(RigTransform().Position(), target), 0.01f);
}

TEST_F(MainCameraTest, DepthFollowsWithItsOwnSpeedLimit) {
  struct Case {
    const char* name;
    float maxZSpeed;
    bool depthAhead;
  };
  const Case cases[] = {{"same limit", 10, false}, {"the depth's own limit", 100, true}};
  for (const Case& c : cases) {
    Fresh();
    Place(2, {110, 40, 0}, false);
    game->Ready = true;
    rig->MaxZSpeed = c.maxZSpeed;
    const glm::vec3 target = rig->Target();
    RigTransform().SetPosition(target + glm::vec3(30, 0, -30));
    Frames(60);
    const glm::vec3 gap = glm::abs(RigTransform().Position() - target);
    EXPECT_LT(gap.x, 30.0f) << c.name;
    if (c.depthAhead) {
      EXPECT_LT(gap.z, gap.x * 0.75f) << c.name;
    } else {
      EXPECT_NEAR(gap.z, gap.x, 1e-3f) << c.name;
    }
  }
}

TEST_F(MainCameraTest, TheRigStaysPutWhileMovedByOthersOrBeforeTheGameIsReady) {
  struct Case {
    const char* name;
    bool customMovement, ready;
  };
  const Case cases[] = {{"custom movement", true, true}, {"not ready", false, false}};
  for (const Case& c : cases) {
    Fresh();
    Place(2, {110, 40, 0}, false);
    game->Ready = c.ready;
    rig->CustomMovement = c.customMovement;
    const glm::vec3 away = rig->Target() + glm::vec3(20, -10, -30);
    RigTransform().SetPosition(away);
    Frames(60);
    EXPECT_EQ(RigTransform().Position(), away) << c.name;
  }
}

TEST_F(MainCameraTest, AJumpArrivesAndStops) {
  Build();
  Place(2, {110, 40, 0}, false);
  game->Ready = true;
  const glm::vec3 target = rig->Target();
  RigTransform().SetPosition(target + glm::vec3(20, -10, -30));
  Frames(12);
  rig->JumpToTarget();
  EXPECT_EQ(RigTransform().Position(), target);
  // No speed is left over from the glide.
  Frames(3);
  EXPECT_NEAR(glm::distance(RigTransform().Position(), target), 0.0f, 1e-4f);
}

TEST_F(MainCameraTest, TheGyroscopeTiltsTheRigWithinItsRangeAroundTheSameCentre) {
  Build(6.0f);
  Place(2, {110, 40, 0}, false);
  game->Ready = true;
  rig->RotationFactor = {0.5f, 1, 1};
  rig->RotationRange = {3, 10, 10};
  rig->JumpToTarget();
  const glm::quat start = RigTransform().Rotation();
  const glm::vec3 centre = rig->GamePlaneBounds().Center;

  InputInjection::Gyro(true);
  Input::SetGyroEnabled(true);
  Frames(2);  // the first attitude only starts the count
  EXPECT_LT(AngleBetween(RigTransform().Rotation(), start), 1e-3f);

  // The device turns 4 degrees about up: the rig turns half of that the other way.
  const glm::vec3 up(0, 1, 0);
  InputInjection::Gyro(true, glm::angleAxis(glm::radians(4.0f), up));
  Frames(1);
  const glm::quat half = glm::angleAxis(glm::radians(-2.0f), up) * start;
  EXPECT_LT(AngleBetween(RigTransform().Rotation(), half), 1e-2f);
  EXPECT_NEAR(glm::distance(rig->GamePlaneBounds().Center, centre), 0.0f, 1e-2f);

  // 16 more degrees would be 8 more of tilt; the range stops it at 3.
  InputInjection::Gyro(true, glm::angleAxis(glm::radians(20.0f), up));
  Frames(1);
  const glm::quat limit = glm::angleAxis(glm::radians(-3.0f), up) * start;
  EXPECT_LT(AngleBetween(RigTransform().Rotation(), limit), 1e-2f);
  EXPECT_NEAR(glm::distance(rig->GamePlaneBounds().Center, centre), 0.0f, 1e-2f);
}

// ---- Shakes ------------------------------------------------------------------------------------

TEST_F(MainCameraTest, ShakesPlayTheRigsClips) {
  for (const char* name : {"shake1", "shake2", "shake3"}) {
    Overlay(std::string("resources/anim/Test") + name + ".json",
            std::string(R"({"Name": ")") + name + R"(", "Length": 0.5})");
  }
  Build();
  Animation* animation = rig->GetObject().AddComponent<Animation>();
  for (const char* name : {"shake1", "shake2", "shake3"}) {
    animation->Clips.push_back(Resources::Load<AnimationClip>(std::string("anim/Test") + name));
  }
  rig->ShakeAbsorb();
  EXPECT_TRUE(animation->IsPlaying("shake3"));

  std::set<std::string> played;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    Random::Seed(seed);
    const bool first = Random::Value() > 0.5f;
    Random::Seed(seed);
    rig->Shake();
    EXPECT_TRUE(animation->IsPlaying(first ? "shake1" : "shake2")) << seed;
    played.insert(first ? "shake1" : "shake2");
  }
  EXPECT_EQ(played.size(), 2u);
}

}  // namespace quor::testing::camera
