/*
 * Checks the lander styles one by one, together with the bounce, collision-forwarding and
 * stack-joint components that act around them. A fixture template hands the rig the type name of
 * the style under test and casts the rig's current lander back to that type. Tests either play
 * button presses through whole frames or call contact and physics callbacks directly with
 * hand-built contacts, which fixes the exact input of a single step. Gravity is set for the whole
 * physics world, so tests that compare exact velocities set it to zero first. Table-driven tests
 * that need a clean lander call Fresh() before each row.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "flight/Bounce.h"
#include "flight/LanderDiscrete.h"
#include "flight/LanderKite.h"
#include "flight/LanderRagdoll.h"
#include "flight/LanderRotateRocket.h"
#include "flight/LanderUnstable.h"
#include "flight/StackBreaker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Physics.h"
#include "support/LanderTestRig.h"

namespace quor::testing::lander {

// T decides just two things: the type name given to the rig and the cast in style(). Tests of
// components that work with any lander use the plain Lander.
template <class T>
class StyleTest : public LanderTest {
 protected:
  std::string LanderType() const override { return FullTypeName<T>(); }
  // The cast runs on each call, so it follows `current` when the rig changes it. `current` must
  // really be a T, because the result is dereferenced at once.
  T& style() { return *dynamic_cast<T*>(current); }
  // A contact of the lander with `other`, its first point's normal given.
  Contact Touch(Object& other, const glm::vec3& normal, const glm::vec3& relative = {0, 3, 0}) {
    Contact c;
    c.ThisBody = body;
    c.OtherCollider = other.GetComponent<Collider>();
    c.RelativeVelocity = relative;
    c.AddPoint({glm::vec3(0.0f), normal, 0.0f});
    return c;
  }
  // The same touch seen from the obstacle: the lander is the other side.
  Contact HitBy(Object& obstacle, const glm::vec3& normal, const glm::vec3& relative) {
    // The normal is the one the obstacle sees: {0, -1, 0} stands for a lander on top of it, and
    // the bounce tests expect an upward push from that.
    Contact c;
    c.ThisCollider = obstacle.GetComponent<Collider>();
    c.OtherBody = body;
    c.OtherCollider = current->GetComponent<Collider>();
    c.RelativeVelocity = relative;
    c.AddPoint({glm::vec3(0.0f), normal, 0.0f});
    return c;
  }
};

using DiscreteTest = StyleTest<LanderDiscrete>;
using KiteTest = StyleTest<LanderKite>;
using RagdollTest = StyleTest<LanderRagdoll>;
using RocketTest = StyleTest<LanderRotateRocket>;
using UnstableTest = StyleTest<LanderUnstable>;
using BounceTest = StyleTest<Lander>;

TEST_F(DiscreteTest, OneKickPerFreshTapOutsideTheCooldown) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> presses;  // frames held down, frames let go
    int kicks;
  };
  // Frames run at 60 per second, so the gap between two taps is the first tap's held frames plus
  // its released ones: 3 + 6 = 9 frames is 0.15 s, 3 + 12 = 15 is 0.25 s. The cooldown must lie
  // between the two.
  const Case cases[] = {
      {"a tap", {{3, 3}}, 1},
      {"holding the button", {{60, 1}}, 1},
      {"two taps 0.15 s apart", {{3, 6}, {3, 3}}, 1},
      {"two taps 0.25 s apart", {{3, 12}, {3, 3}}, 2},
  };
  for (const Case& c : cases) {
    // Fuel burnt and cooldown left from the previous row would otherwise count against this one.
    Fresh();
    Fly({0, 30, 0}, {0, 0, 0});
    Frames(30);  // past the start's cooldown
    body->SetVelocity({0, 0, 0});
    for (auto [down, up] : c.presses) {
      Press(true, false);
      Frames(down);
      Press(false, false);
      Frames(up);
    }
    // A kick costs a tenth of the tank, so the row with two kicks must end at 0.8.
    EXPECT_NEAR(style().Fuel, 1.0f - 0.1f * c.kicks, 1e-5f) << c.name;
  }
  // Ten kicks of 5 sideways and 5 up, each about 7.07 long, make about 70.7. The last row left 0.8
  // in the tank, so the result must not depend on the fuel remaining.
  EXPECT_FLOAT_EQ(style().CalculateDeltaV(), 10.0f * std::sqrt(2.0f) * 5.0f);
}

TEST_F(DiscreteTest, AKickIsAnInstantVelocityChangeWithABriefPlume) {
  Fly({0, 30, 0}, {0, 0, 0});
  Frames(30);
  body->SetVelocity({0, 0, 0});
  // Two frames of Earth's gravity would take about 0.33 off the upward speed, far more than the
  // 0.05 tolerated below.
  Physics::SetGravity({0, 0, 0});
  Press(false, true);
  Frames(2);
  EXPECT_NEAR(body->Velocity().x, -5.0f, 0.05f);
  EXPECT_NEAR(body->Velocity().y, 5.0f, 0.05f);
  EXPECT_TRUE(emitting["Right"]);
  Frames(10);
  EXPECT_FALSE(emitting["Right"]) << "the plume shows for 0.1 s";
}

TEST_F(KiteTest, SpinIntegratesWithDragAndBothSidesDoubleThePull) {
  Fly({0, 30, 0}, {0, 0, 0});
  LanderKite& kite = style();
  kite.KiteSpeed = 5.0f;
  const float dt = Time::FixedDeltaTime();
  // Update and physics step are called by hand so that each expectation covers exactly one step.
  kite.UpdateNow();
  kite.OnPhysicsStep();
  EXPECT_FLOAT_EQ(kite.KiteSpeed, 5.0f * (1.0f - dt * 0.05f)) << "no press: it decays";
  EXPECT_FLOAT_EQ(kite.KiteAngle, 5.0f * dt) << "the angle moves with the old speed";
  const glm::vec3 single = kite.Pull();
  EXPECT_NEAR(glm::length(single), std::abs(kite.KiteSpeed) / 10.0f, 1e-5f);
  Press(true, true);
  kite.UpdateNow();
  // The first step has already slowed the kite, so the reference is read again instead of reusing
  // 5.
  const float before = kite.KiteSpeed;
  kite.OnPhysicsStep();
  EXPECT_FLOAT_EQ(kite.KiteSpeed, before * (1.0f - dt * 0.05f)) << "both sides do not spin it";
  EXPECT_NEAR(glm::length(kite.Pull()), 2.0f * std::abs(kite.KiteSpeed) / 10.0f, 1e-5f);
  Press(false, true);
  kite.UpdateNow();
  // Starting just under the limit lets the one-sided press reach it within the loop. The result
  // must be exactly 10, so no drag may be taken off after the clamp.
  kite.KiteSpeed = 9.99f;
  for (int i = 0; i < 100; ++i) kite.OnPhysicsStep();
  EXPECT_FLOAT_EQ(kite.KiteSpeed, 10.0f) << "clamped";
  EXPECT_FLOAT_EQ(kite.Fuel, kite.MaxFuel) << "a kite burns nothing";
}

TEST_F(RagdollTest, LighterGravityWhileItFliesAndTheProjectsBackAfter) {
  // The rig flies under Earth's gravity; the figure keeps its share of whatever it finds.
  Physics::SetGravity({0, -5, 0});
  style().OnBegin();
  // The figure scales the gravity it finds by 7/9.81 instead of setting a fixed value: -5 becomes
  // about -3.57.
  EXPECT_NEAR(Physics::Gravity().y, -5.0f * 7.0f / 9.81f, 1e-5f);
  EXPECT_FALSE(game->OnPlatform);
  Object::Destroy(&current->GetObject());
  Frames(1);
  EXPECT_FLOAT_EQ(Physics::Gravity().y, -5.0f);
}

TEST_F(RagdollTest, ContactsNeverLandOrKillAndReAimTheLaunch) {
  Fly({0, 30, 0}, {0, -8, 0});
  LanderRagdoll& ragdoll = style();
  // Taken before any contact, because touching turns LaunchForce; the checks below require its
  // length to survive the turn.
  const float strength = glm::length(ragdoll.LaunchForce);
  ragdoll.OnContactBegin(Touch(Named("Ground"), {0, 1, 0}));
  ragdoll.OnContactBegin(Touch(Named("P1"), {0, 1, 0}));
  EXPECT_FALSE(ragdoll.IsDead);
  EXPECT_TRUE(game->landings.empty());
  ragdoll.OnContactStay(Touch(Named("P1"), {0, 1, 0}));
  EXPECT_NEAR(ragdoll.LaunchForce.x, strength * std::sqrt(0.5f), 1e-4f) << "the normal turned 45 degrees toward +x";
  EXPECT_NEAR(ragdoll.LaunchForce.y, strength * std::sqrt(0.5f), 1e-4f);
  game->OnPlatform = true;
  // A sideways speed of 1 tells adding from replacing: a launch that overwrote the velocity would
  // miss that 1.
  body->SetVelocity({1, 0, 0});
  ragdoll.Launch();
  EXPECT_NEAR(body->Velocity().x, 1.0f + strength * std::sqrt(0.5f), 1e-4f) << "the launch adds to the velocity";
}

TEST_F(RocketTest, APlatformTouchThatIsNotStraightUpKills) {
  struct Case {
    const char* name;
    glm::vec3 normal;
    bool dies;
  };
  // The barely-off normal still has length 1 and leans by about 0.06 degrees, so even that small
  // an angle must count as not straight up.
  const Case cases[] = {
      {"straight up waits for rest", {0, 1, 0}, false},
      {"barely off", {0.001f, 0.9999995f, 0}, true},
      {"a side", {1, 0, 0}, true},
  };
  for (const Case& c : cases) {
    Fresh();
    Fly({0, 0.5f, 0}, {0, -1, 0});
    style().OnContactBegin(Touch(Named("P1"), c.normal));
    EXPECT_EQ(style().IsDead, c.dies) << c.name;
    EXPECT_EQ(style().WaitingForStabilization(), !c.dies) << c.name;
  }
}

TEST_F(RocketTest, ItLandsOnlyAtRestUprightAndDiesTippedOver) {
  struct Case {
    const char* name;
    glm::vec3 velocity;
    float tilt;  // degrees about z
    bool ends, lands;
  };
  // The rows bracket the limits: speed 0.05 counts as rest and 0.2 does not, a tilt of 5 degrees
  // lands, 12 keeps waiting and 89 kills. `ends` is the return value, and an end without a landing
  // must be a death.
  const Case cases[] = {
      {"still and upright", {0, 0.05f, 0}, 5, true, true},
      {"still moving", {0, 0.2f, 0}, 0, false, false},
      {"leaning", {0, 0, 0}, 12, false, false},
      {"fallen over", {0, 0, 0}, 89, true, false},
  };
  for (const Case& c : cases) {
    Fresh();
    Fly({0, 0, 0}, c.velocity);
    current->GetTransform().SetRotation(glm::angleAxis(glm::radians(c.tilt), glm::vec3(0, 0, 1)));
    body->SetAngularVelocity({0, 0, 0});
    // Called directly, with no frame in between, so gravity cannot alter the velocity given in the
    // row.
    const bool ended = style().CheckStabilization(&PlatformOf("P1"));
    EXPECT_EQ(ended, c.ends) << c.name;
    EXPECT_EQ(game->landings.size(), c.lands ? 1u : 0u) << c.name;
    EXPECT_EQ(style().IsDead, c.ends && !c.lands) << c.name;
  }
}

TEST_F(UnstableTest, OneSideTurnsTheCraftAsWellAsPushingIt) {
  // Rotation about z has to stay free, or the off-centre push could not turn the craft.
  body->SetConstraints(RigidBodyConstraints::FreezePositionZ | RigidBodyConstraints::FreezeRotationX |
                       RigidBodyConstraints::FreezeRotationY);
  Fly({0, 30, 0}, {0, 0, 0});
  Press(true, false);
  const glm::vec3 o = glm::vec3(-0.5f, 0, 0);
  const glm::vec3 arm = body->Position() + o - body->WorldCenterOfMass();
  // The z part of arm × force gives the direction of the turn. It is worked out before the frames
  // run, since they move the body.
  const float expected = glm::cross(arm, current->LeftThruster * current->Factor).z;
  Frames(2);
  EXPECT_GT(body->Velocity().x, 0.0f);
  EXPECT_NE(body->AngularVelocity().z, 0.0f);
  // Just the sign is compared, as the size also depends on the body's inertia. The check above
  // rules out zero, which would pass here as "not positive".
  EXPECT_EQ(body->AngularVelocity().z > 0.0f, expected > 0.0f);
  EXPECT_LT(style().Fuel, style().MaxFuel);
}

TEST_F(BounceTest, TheClosestNormalWinsAndTheEarlierOneOnATie) {
  struct Case {
    glm::vec3 n;
    glm::vec3 picked;
  };
  const Case cases[] = {
      {{-0.9f, 0.1f, 0}, {-1, 0, 0}},
      {{0.2f, -0.9f, 0}, {0, -1, 0}},
      {{1, 1, 0}, {1, 0, 0}},    // right and up tie: right comes first
      {{-1, -1, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Bounce::Closest(Bounce::CubeNormals(), c.n), c.picked);
  // The part along the normal is flipped: (1, -1) has -1 along up, so twice that is removed,
  // giving (1, 1).
  EXPECT_EQ(Bounce::Reflect({1, -1, 0}, {0, 1, 0}), glm::vec3(1, 1, 0));
}

TEST_F(BounceTest, PushesWithinLimitsOncePerCooldownAndKillsAtTheLimit) {
  Object* obstacle = Object::Create("Bumper");
  obstacle->AddComponent<BoxCollider>();
  auto* bounce = obstacle->AddComponent<Bounce>();
  Physics::SetGravity({0, 0, 0});
  struct Case {
    float speed;
    float push;
  };
  // Speed 1 gives a push of 6. The same factor would give 3 at speed 0.5 and 18 at speed 3, so the
  // expected 4 and 10 are the lower and upper limits.
  const Case cases[] = {{0.5f, 4.0f}, {1.0f, 6.0f}, {3.0f, 10.0f}};
  Fly({0, 30, 0}, {0, 0, 0});
  for (const Case& c : cases) {
    Frames(12);  // past the cooldown
    body->SetVelocity({0, 0, 0});
    // The lander falls onto the top of the bumper: relative velocity lander minus obstacle.
    bounce->OnContactBegin(HitBy(*obstacle, {0, -1, 0}, {0, -c.speed, 0}));
    Frames(1);
    EXPECT_NEAR(body->Velocity().y, c.push, 1e-3f) << c.speed;
  }
  EXPECT_EQ(current->BounceCount, 3);
  body->SetVelocity({0, 0, 0});
  // One frame after the third push, so still inside the cooldown: neither the velocity nor the
  // count may change.
  bounce->OnContactBegin(HitBy(*obstacle, {0, -1, 0}, {0, -1, 0}));
  Frames(1);
  EXPECT_NEAR(body->Velocity().y, 0.0f, 1e-3f) << "a second contact within 0.15 s gives no push";
  EXPECT_EQ(current->BounceCount, 3);

  // This contact comes two frames after the last push, still within the cooldown, yet it must
  // kill. The bounce limit therefore has to be tested before the cooldown can discard the contact.
  current->BounceCount = current->MaxBounces;
  bounce->OnContactBegin(HitBy(*obstacle, {0, -1, 0}, {0, -2, 0}));
  EXPECT_TRUE(current->IsDead);
  EXPECT_EQ(exploder->velocity, glm::vec3(0, 2, 0)) << "the obstacle's velocity relative to the lander";
}

TEST_F(BounceTest, AChildColliderForwardsItsContactToTheBounceAbove) {
  Object* obstacle = Object::Create("Bumper");
  auto* bounce = obstacle->AddComponent<Bounce>();
  // The collider sits on the child while Bounce is on its parent, so the contact reaches Bounce
  // through the forwarder.
  Object* part = Object::Create("Part", &obstacle->GetTransform());
  part->AddComponent<BoxCollider>();
  auto* forward = part->AddComponent<ForwardCollision>();
  Object* lone = Object::Create("Lone");
  lone->AddComponent<BoxCollider>();
  auto* orphan = lone->AddComponent<ForwardCollision>();
  Fly({0, 30, 0}, {0, 0, 0});
  Frames(12);
  forward->OnContactBegin(HitBy(*part, {0, -1, 0}, {0, -1, 0}));
  EXPECT_EQ(current->BounceCount, 1);
  orphan->OnContactBegin(HitBy(*lone, {0, -1, 0}, {0, -1, 0}));  // no receiver: nothing
  EXPECT_EQ(current->BounceCount, 1);
  (void)bounce;
}

TEST_F(BounceTest, ATiltedStackLosesItsJointInFlightOnlyAfterTheBreakTime) {
  struct Case {
    const char* name;
    bool resting;
    float seconds;
    bool broken;
  };
  // The break time must lie between 1.2 s (72 frames) and 1.7 s (102 frames). The resting row runs
  // for 3 s, well past it, so the platform alone keeps the joint.
  const Case cases[] = {
      {"tilted in flight beyond the time", false, 1.7f, true},
      {"tilted in flight within the time", false, 1.2f, false},
      {"on a platform it never breaks", true, 3.0f, false},
  };
  for (const Case& c : cases) {
    Fresh();
    Fly({0, 30, 0}, {0, 0, 0});
    Physics::SetGravity({0, 0, 0});
    game->OnPlatform = c.resting;
    Object* base = Object::Create("Base");
    // Base and box are both kinematic, so the joint cannot pull the box upright and the 45 degree
    // tilt holds for the whole run.
    base->AddComponent<RigidBody>()->SetIsKinematic(true);
    base->AddComponent<BoxCollider>();
    Object* box = Object::Create("Box");
    box->GetTransform().SetPosition({0, 1, 0});
    box->GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
    auto* b = box->AddComponent<RigidBody>();
    b->SetIsKinematic(true);
    box->AddComponent<BoxCollider>();
    box->AddComponent<FixedJoint>()->ConnectedBody = base->GetComponent<RigidBody>();
    box->AddComponent<StackBreaker>()->Stable();
    Frames(static_cast<int>(c.seconds * 60.0f));
    EXPECT_EQ(box->GetComponent<Joint>() == nullptr, c.broken) << c.name;
  }
}

}  // namespace quor::testing::lander
