/*
 * Checks the parts that accompany the lander: thruster and flight sounds, the shake guard, the
 * drifting pattern, the tractor beam with what it lifts, the ball cannon and the sun's flare. Pure
 * rules, such as pitch, yaw and tile snapping, are called directly with tables of numbers. The
 * rest run frames on a small scene and read the result from audio sources, bodies and active
 * flags. Several tests pass through a series of states in which each step builds on the one
 * before, so their steps can't be reordered.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "flight/Abductable.h"
#include "flight/Abductor.h"
#include "flight/BallCannon.h"
#include "flight/CrossTracker.h"
#include "flight/FlareTracker.h"
#include "flight/Gyro.h"
#include "flight/LanderLoopAudio.h"
#include "flight/LanderThrusterAudio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/input/InputInjection.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/storage/Resources.h"
#include "support/LanderTestRig.h"
#include "support/PhysicsObjects.h"

namespace quor::testing::lander {

class LanderAudioTest : public LanderTest {
 protected:
  // The clip loops, so a source that is no longer playing was paused or stopped by the component
  // under test and did not run out. The source plays into the mixer's thruster group, whose level
  // MixerVolume reads.
  AudioSource* AddLoop(const char* name) {
    Object* o = Object::Create(name, &current->GetTransform());
    auto* s = o->AddComponent<AudioSource>();
    s->Clip = std::make_shared<AudioClip>("hum", 1, 8000, std::vector<int16_t>(8000 * 4));
    s->Loop = true;
    s->Output = Resources::Load<AudioMixerGroup>("MainMixer/Thrusters");
    return s;
  }
  float MixerVolume() {
    float v = 0;
    Resources::Load<AudioMixer>("MainMixer")->GetFloat("thrusterVolume", v);
    return v;
  }
};

// Above 0.9 s of remaining thrust the pitch is 1; below, it falls in a straight line to 0.8 at the
// empty tank. With 0.45 s left it is 0.8 + 0.2 * 0.45 / 0.9 = 0.9.
TEST_F(LanderAudioTest, ThePitchSinksOverTheLastThrustOfTheTank) {
  auto* audio = current->GetObject().AddComponent<LanderThrusterAudio>();
  struct Case {
    float left;
    float pitch;
  };
  const Case cases[] = {{10.0f, 1.0f}, {0.9f, 1.0f}, {0.45f, 0.9f}, {0.0f, 0.8f}};
  for (const Case& c : cases) EXPECT_NEAR(audio->PitchFor(c.left), c.pitch, 1e-5f) << c.left;
  current->FuelPerFrame = 0;
  EXPECT_FLOAT_EQ(audio->PitchFor(current->ThrusterTimeLeft()), 1.0f) << "a tank that never empties keeps its pitch";
}

TEST_F(LanderAudioTest, TheThrusterSoundFollowsTheThrustersAndBoostsBothThroughTheMixer) {
  AudioSource* loop = AddLoop("Thrust");
  auto* audio = current->GetObject().AddComponent<LanderThrusterAudio>();
  audio->Loop = loop;
  // Loop has to be set before this call by hand, and the default volume is read after it, as the
  // base for the comparisons below.
  audio->OnWake();
  const float plain = audio->DefaultVolume();
  EXPECT_FLOAT_EQ(plain, -3.0f) << "the mixer file's level";
  Fly({0, 30, 0}, {0, 0, 0});
  Press(true, true);
  Frames(2);
  EXPECT_TRUE(loop->IsPlaying());
  // Both thrusters together add 3 to the mixer's level, from -3 to 0. The boost belongs to the
  // moment: one frame with a single thruster takes it off again.
  EXPECT_FLOAT_EQ(MixerVolume(), plain + 3.0f);
  Press(true, false);
  Frames(1);
  EXPECT_FLOAT_EQ(MixerVolume(), plain);
  current->Fuel = 0.225f * 0.02f / Time::FixedDeltaTime();  // 0.45 s of thrust left
  Frames(1);
  EXPECT_LT(loop->Pitch, 0.91f);
  Press(false, false);
  // The sound fades over several frames before it pauses, so one frame would be too early to find
  // it silent.
  Frames(30);
  EXPECT_FALSE(loop->IsPlaying()) << "faded out and paused";
  EXPECT_FLOAT_EQ(loop->Volume, 0.0f);
}

// Two conditions hold the loop back: the lander has to be in flight and the launch sound has to be
// over. The test lifts them one at a time, launching first and stopping the launch sound by hand
// afterwards, so that each is seen to matter alone. Landing then fades the loop instead of cutting
// it.
TEST_F(LanderAudioTest, TheFlightLoopWaitsForTheLaunchSoundAndFadesOnLanding) {
  AudioSource* loop = AddLoop("Loop");
  auto* audio = current->GetObject().AddComponent<LanderLoopAudio>();
  audio->Loop = loop;
  Frames(1);
  EXPECT_FALSE(loop->IsPlaying()) << "quiet while resting";
  input->Launch = true;
  Frames(1);
  input->Launch = false;
  ASSERT_FALSE(game->OnPlatform);
  ASSERT_TRUE(Sound("LaunchSound").IsPlaying());
  Frames(5);
  EXPECT_FALSE(loop->IsPlaying()) << "the launch sound still plays";
  Sound("LaunchSound").Stop();
  Frames(1);
  EXPECT_TRUE(loop->IsPlaying());
  game->OnPlatform = true;
  Frames(30);
  EXPECT_FALSE(loop->IsPlaying());
}

// A shake is a large turn between two successive attitudes, so the first attitude counts for
// nothing and five of them give four shakes. Jumps of 20 degrees count and steps of 5 don't, even
// when they add up to 30. A long enough calm run clears the count: three shakes, the calm run and
// two more then leave it on.
TEST(GyroGuardTest, TheFourthShakeWithoutACalmStretchSwitchesItOff) {
  auto turn = [](float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); };
  struct Case {
    const char* name;
    std::vector<float> attitudes;  // degrees, one per frame
    bool on;
  };
  const Case cases[] = {
      {"four shakes", {0, 20, 0, 20, 0}, false},
      {"three shakes", {0, 20, 0, 20}, true},
      {"small turns are calm", {0, 5, 10, 15, 20, 25, 30}, true},
      {"eleven calm frames forgive", {0, 20, 0, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 0, 20}, true},
      {"ten do not", {0, 20, 0, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 0, 20}, false},
  };
  for (const Case& c : cases) {
    Gyro gyro;
    bool on = true;
    // Only the last answer is kept, so a gyro switched off earlier in the sequence also has to
    // stay off to its end.
    for (float a : c.attitudes) on = gyro.Observe(turn(a));
    EXPECT_EQ(on, c.on) << c.name;
  }
}

TEST(CrossTrackerTest, ThePatternSnapsToWholeTilesAndDrifts) {
  CrossTracker tracker;
  tracker.RepeatSize = {2, 2};
  tracker.Offset = {0, 0, 1};
  tracker.Velocity = {0, -1, 0};
  // The position is cut down to a whole multiple of the tile size, not rounded to the nearest: 3.9
  // gives 2, not 4, and 0.5 gives 0. Offset and drift are added after that, and half a second at
  // -1 drifts by -0.5.
  const glm::vec3 p = tracker.Track({3.9f, 0.5f, 0}, 0.5f);
  EXPECT_FLOAT_EQ(p.x, 2.0f);
  EXPECT_FLOAT_EQ(p.y, 0.0f - 0.5f);
  EXPECT_FLOAT_EQ(p.z, 1.0f);
  // With the call above this makes four half seconds, a drift of -2. That is exactly one tile, so
  // the pattern looks the same at 0 and the drift can wrap without a jump.
  for (int i = 0; i < 3; ++i) tracker.Track({0, 0, 0}, 0.5f);
  EXPECT_NEAR(tracker.Drift().y, 0.0f, 1e-6f) << "wrapped to within half a tile";
  EXPECT_LE(std::abs(tracker.Drift().y), 1.0f);
}

using TractorBeamTest = LanderAudioTest;

TEST_F(TractorBeamTest, TheBeamShowsInFlightLiftsWhatItHoldsAndHumsJustAfter) {
  // A view never stands alone at the top of a scene; the rig keeps to the lander, so it moves.
  const glm::vec3 at = current->GetTransform().Position() + glm::vec3(8, 0, 0);
  Object* rig = Place("Rig", at);
  Object* beamObject = Object::Create("Beam", &rig->GetTransform());
  beamObject->AddComponent<RigidBody>()->SetIsKinematic(true);
  auto* trigger = beamObject->AddComponent<BoxCollider>();
  trigger->SetTrigger(true);
  // The box reaches from the beam's origin to 6 below it, and the cow, 4 below, lies well inside.
  trigger->SetCenter({0, -3, 0});
  trigger->SetSize({2, 6, 2});
  Object* light = Object::Create("Light", &beamObject->GetTransform());
  AudioSource* hum = AddLoop("Hum");
  auto* beam = beamObject->AddComponent<Abductor>();
  beam->LoopSFX = hum;
  // A liftable body starts at its parent's place.
  Object* pen = Place("Pen", at + glm::vec3(0, -4, 0));
  Object* cow = Object::Create("Cow", &pen->GetTransform());
  auto* cowBody = cow->AddComponent<RigidBody>();
  cowBody->SetIsKinematic(true);
  auto* hide = cow->AddComponent<BoxCollider>();
  hide->SetTrigger(true);
  cow->AddComponent<Abductable>();
  int frame = 0;
  auto hover = [&](int frames) {
    for (int i = 0; i < frames; ++i, ++frame) {
      // Moves the rig up and down by 0.01 on alternate frames, so it stays in motion as it would
      // with the lander, yet too little to carry the beam off the cow.
      rig->GetTransform().SetPosition(at + glm::vec3(0, 0.01f * static_cast<float>(frame % 2), 0));
      Frames(1);
    }
  };
  hover(3);
  ASSERT_TRUE(game->OnPlatform);
  EXPECT_FALSE(light->ActiveSelf()) << "down while the lander rests";
  EXPECT_TRUE(cowBody->IsKinematic()) << "nothing is lifted while the lander rests";
  EXPECT_FALSE(hum->IsPlaying());

  game->OnPlatform = false;
  hover(3);
  EXPECT_TRUE(light->ActiveSelf()) << "up in flight";
  EXPECT_FALSE(cowBody->IsKinematic());
  EXPECT_GT(cowBody->Velocity().y, 0.0f) << "lifted";
  EXPECT_TRUE(hum->IsPlaying());

  // Out of the beam: the hum stops once 0.3 s have passed since the last lift.
  cow->SetActive(false);
  // With the cow inactive nothing renews the time of the last lift, so it can be read once here.
  // The loop stops 0.05 s short of the limit to find the hum still on, and the frames after it
  // cross the limit.
  const float last = beam->LastAbductTime();
  while (Time::Elapsed() - last < Abductor::HumSeconds - 0.05f) hover(1);
  EXPECT_TRUE(hum->IsPlaying());
  hover(9);
  EXPECT_FALSE(hum->IsPlaying());

  current->IsDead = true;
  hover(1);
  EXPECT_FALSE(light->ActiveSelf()) << "down once the lander is dead";
}

TEST(AbductableTest, EachInstanceFacesItsOwnFixedWay) {
  struct Case {
    int index;
    float yaw;
  };
  // a = |floor(cos i * 100)| mod 2, b = |floor(sin i * 100)| mod 60; yaw = a * 180 + b - 30.
  const Case cases[] = {{0, -30}, {1, 24 - 30}, {2, 30 - 30}, {3, 180 + 14 - 30}, {-1, 25 - 30}};
  // For index 3, floor(-98.99) is -99, which is odd, and floor(14.11) is 14: 180 + 14 - 30 = 164.
  // Floor comes before the absolute value, so -84.1 becomes 85 and index -1 gets -5 where index 1
  // gets -6.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Abductable::Yaw(c.index), c.yaw) << c.index;
}

class FollowersTest : public EngineTest {};

TEST_F(FollowersTest, AnAbductableStartsStillAtItsPlaceWhenEnabled) {
  Object* cow = Object::Create("Cow");
  auto* body = cow->AddComponent<RigidBody>();
  cow->AddComponent<Abductable>();
  body->SetVelocity({1, 2, 0});
  cow->GetTransform().SetLocalPosition({3, 4, 5});
  cow->GetTransform().SetLocalScale(glm::vec3(2.0f));
  cow->SetActive(false);
  // Switching the object off and on is what triggers the reset. The velocity, position and scale
  // set before it are all lost, so a place meant to last belongs on the parent.
  cow->SetActive(true);
  EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
  EXPECT_EQ(cow->GetTransform().LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(cow->GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(FollowersTest, BallsLeaveOnceNoCameraSeesThemAndTheCannonHoldsAtItsCap) {
  Object* cam = Object::Create("Camera");
  cam->AddComponent<Camera>();
  cam->GetTransform().SetPosition({0, 0, -10});
  Object* ball = Object::Create("Ball");
  ball->AddComponent<MeshRenderer>()->SharedMesh = Primitives::Create("Sphere");
  ball->AddComponent<SphereCollider>();
  ball->AddComponent<RigidBody>()->SetUseGravity(false);
  ball->SetActive(false);
  Object* cannon = Object::Create("Cannon");
  auto* c = cannon->AddComponent<BallCannon>();
  c->BallPrefab = ball;
  // At rest and without gravity the balls stay in front of the camera, so only the cap limits
  // them: 60 frames leave time for more than three periods of 0.1 s.
  c->StartVelocity = {0, 0, 0};
  c->Period = 0.1f;
  c->MaxBalls = 3;
  Frames(60);
  EXPECT_EQ(Object::FindAll<AutoDestroyBall>().size(), 3u) << "in view they stay; the cap holds";
  c->StartVelocity = {0, 200, 0};
  for (AutoDestroyBall* b : Object::FindAll<AutoDestroyBall>()) b->GetComponent<RigidBody>()->SetVelocity({0, 200, 0});
  Frames(30);
  // One ball is allowed because the cannon goes on firing once there is room, and its newest ball
  // may still be in view.
  EXPECT_LE(Object::FindAll<AutoDestroyBall>().size(), 1u) << "out of view they go";
}

TEST_F(FollowersTest, AFlareRemembersTheLastEdgeOfTheSunItSaw) {
  Object* cam = Object::Create("Sky");
  auto* sky = cam->AddComponent<Camera>();
  Object* sun = Object::Create("Sun");
  auto* r = sun->AddComponent<MeshRenderer>();
  r->SharedMesh = Primitives::Create("Box");
  sun->GetTransform().SetLocalScale(glm::vec3(2.0f));
  Object* flareObject = Object::Create("Flare");
  auto* flare = flareObject->AddComponent<FlareTracker>();
  flare->Track = r;
  flare->SkyCamera = sky;
  flare->OnBegin();
  // A point on the middle of the view's right border, 20 away from the camera. The sun's positions
  // below are offsets from it, so they don't depend on the camera's angle.
  const glm::vec3 edge = sky->ViewportToWorldPoint({1.0f, 0.5f, 20.0f});
  sun->GetTransform().SetPosition(edge + glm::vec3(0.5f, 0, 0));  // its centre just out, its left edge in
  const glm::vec3 clamped = flare->FlarePoint();
  EXPECT_FLOAT_EQ(clamped.x, 1.0f);
  EXPECT_EQ(flare->LastBorder(), glm::vec3(-1, 0, 0));
  sun->GetTransform().SetPosition(edge + glm::vec3(50, 0, 0));  // gone entirely
  const glm::vec3 gone = flare->FlarePoint();
  EXPECT_EQ(flare->LastBorder(), glm::vec3(-1, 0, 0));
  // Beyond the border the point is no longer clamped to 1; the remembered side lets the flare move
  // on out of view with the sun.
  EXPECT_GT(gone.x, 1.0f) << "it follows the remembered edge";
  sun->GetTransform().SetPosition(edge - glm::vec3(5, 0, 0));
  flare->FlarePoint();
  EXPECT_EQ(flare->LastBorder(), glm::vec3(0.0f)) << "in view it forgets";
}

}  // namespace quor::testing::lander
