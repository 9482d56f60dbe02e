/*
 * Checks how rigid bodies move under forces, drag, constraints, sleep, kinematic and enabled
 * switches, bouncy materials and joints. The fixture sets gravity and makes the physics step equal
 * to one frame, so Frames(n) advances n steps and the expected speeds can be worked out by hand. A
 * typical test places a body, changes it, runs some frames and compares its velocity or position
 * with the formula. The material test needs no world and calls the combine rule directly.
 */
#include <gtest/gtest.h>

#include "platform/physics/FixedJoint.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Physics.h"
#include "support/EngineTest.h"
#include "support/PhysicsObjects.h"

namespace quor::testing::physics {

class PhysicsBodyTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The cases were worked out under Earth's gravity, not the game's.
    quor::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    // One physics step in every frame.
    Time::SetFixedDeltaTime(1.0f / 60.0f);
  }
  // Must equal the fixed step set in SetUp, since the expected speeds are computed from it.
  static constexpr float Step = 1.0f / 60.0f;
};

TEST_F(PhysicsBodyTest, ForceModesOverOneStep) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one step, mass 2, push 3 along x
  };
  // With mass 2 and push 3, Force gives 3 / 2 / 60 = 0.025 and Acceleration 3 / 60 = 0.05. Impulse
  // drops the time and gives 1.5; VelocityChange drops the mass as well and gives 3.
  const Case cases[] = {
      {ForceMode::Force, 3.0f / 2.0f * Step},
      {ForceMode::Acceleration, 3.0f * Step},
      {ForceMode::Impulse, 3.0f / 2.0f},
      {ForceMode::VelocityChange, 3.0f},
  };
  for (const Case& c : cases) {
    RigidBody* body = SphereBody("Ball", {0, 0, 0});
    body->SetMass(2);
    body->SetUseGravity(false);
    Frames(1);
    body->AddForce({3, 0, 0}, c.mode);
    Frames(1);
    EXPECT_NEAR(body->Velocity().x, c.expectedSpeed, 1e-5f) << int(c.mode);
    // A force lasts one step.
    Frames(1);
    EXPECT_NEAR(body->Velocity().x, c.expectedSpeed, 1e-5f) << int(c.mode);
    // The next case puts its ball at the same spot, so this one has to be gone first; destruction
    // takes effect at the end of the frame.
    Object::Destroy(&body->GetObject());
    Frames(1);
  }
}

TEST_F(PhysicsBodyTest, DragAndGravityFollowTheStepFormula) {
  RigidBody* body = SphereBody("Ball", {0, 100, 0});
  body->SetDrag(0.5f);
  body->SetVelocity({4, 0, 0});
  glm::vec3 v(4, 0, 0);
  const glm::vec3 g = Physics::Gravity();
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    // Gravity is added before the drag factor is applied. In the first step the factor is 1 - 0.5
    // / 60 = 0.99167, so x goes from 4 to about 3.967 and y from 0 to about -0.162.
    v = (v + g * Step) * (1.0f - 0.5f * Step);
  }
  EXPECT_NEAR(glm::length(body->Velocity() - v), 0.0f, 1e-4f);
  // A drag so strong that the factor would turn negative stops the body instead.
  body->SetDrag(100.0f);
  // The factor would be 1 - 100 / 60, about -0.67. Held at zero, it also wipes out the gravity
  // just added, so the velocity is exactly zero.
  Frames(1);
  EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsBodyTest, FrozenAxesStayPutWhateverIsWritten) {
  RigidBody* body = SphereBody("Ball", {0, 0, 0});
  body->SetConstraints(RigidBodyConstraints::FreezePositionZ | RigidBodyConstraints::FreezeRotation);
  body->SetVelocity({1, 2, 3});
  // The frozen component is dropped as the velocity is written, before any step runs.
  EXPECT_EQ(body->Velocity(), glm::vec3(1, 2, 0));
  body->AddForce({0, 0, 50}, ForceMode::VelocityChange);
  // Applied off the centre, this push would spin a free body; the frozen rotation has to absorb
  // it.
  body->AddForceAtPosition({10, 0, 0}, {0, 1, 0}, ForceMode::VelocityChange);
  Frames(10);
  EXPECT_EQ(body->Position().z, 0.0f);
  EXPECT_EQ(body->AngularVelocity(), glm::vec3(0.0f));
  EXPECT_EQ(body->Rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(PhysicsBodyTest, ForceAtAPointTurnsTheBodyAboutItsCentreOfMass) {
  RigidBody* body = SphereBody("Ball", {0, 0, 0});
  body->SetUseGravity(false);
  body->SetAngularDrag(0);
  // Pushed to the right at its top: it turns clockwise seen from the front (about -z).
  body->AddForceAtPosition({1, 0, 0}, {0, 0.5f, 0}, ForceMode::VelocityChange);
  Frames(1);
  EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-5f);
  // The lever (0, 0.5, 0) crossed with the push (1, 0, 0) gives (0, 0, -0.5). VelocityChange takes
  // that as the change of spin itself, without dividing by the inertia.
  EXPECT_NEAR(body->AngularVelocity().z, -0.5f, 1e-5f);
  EXPECT_NEAR(body->AngularVelocity().x, 0.0f, 1e-6f);
  // A centre of mass set off the pivot turns with the body.
  body->SetCenterOfMass({0, 0.5f, 0});
  EXPECT_NEAR(glm::distance(body->WorldCenterOfMass(), body->Position() + body->Rotation() * glm::vec3(0, 0.5f, 0)),
              0.0f, 1e-6f);
  Frames(1);
  EXPECT_NEAR(body->AngularVelocity().z, -0.5f, 1e-4f);
}

TEST_F(PhysicsBodyTest, RestingBodiesSleepAndWakeWhenPushed) {
  StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  RigidBody* body = SphereBody("Ball", {0, 0.5f, 0});
  Frames(180);
  ASSERT_TRUE(body->IsSleeping());
  body->SetVelocity({0, 3, 0});
  // Checked before the next frame: writing the velocity wakes the body at once.
  EXPECT_FALSE(body->IsSleeping());
  Frames(5);
  // The centre rests at 0.5, so 0.6 shows that the ball really left the floor.
  EXPECT_GT(body->Position().y, 0.6f);
  Frames(240);
  ASSERT_TRUE(body->IsSleeping());
  body->AddForce({0, 400, 0});
  Frames(5);
  EXPECT_GT(body->Position().y, 0.6f);
  // Writing the transform wakes it too, and keeps its velocity.
  Frames(240);
  ASSERT_TRUE(body->IsSleeping());
  body->GetTransform().SetPosition({0, 5, 0});
  Frames(1);
  EXPECT_LT(body->Position().y, 5.0f);
}

TEST_F(PhysicsBodyTest, KinematicSwitchStopsAndRestartsTheMotion) {
  RigidBody* body = SphereBody("Ball", {0, 50, 0});
  Frames(10);
  const float falling = body->Velocity().y;
  ASSERT_LT(falling, -1.0f);
  body->SetIsKinematic(true);
  const glm::vec3 held = body->Position();
  Frames(10);
  // An exact comparison: a kinematic body must not drift at all, although it was falling when it
  // was switched.
  EXPECT_EQ(body->Position(), held);
  // Moved by its transform only.
  body->GetTransform().SetPosition({3, 40, 0});
  Frames(2);
  EXPECT_EQ(body->Position(), glm::vec3(3, 40, 0));
  // Back to dynamic with a new velocity, as a lifted cow is.
  body->SetIsKinematic(false);
  body->SetVelocity({0, 3, 0});
  Frames(1);
  // One step of gravity takes 3 to about 2.84. The earlier falling speed must not come back with
  // the switch to dynamic.
  EXPECT_NEAR(body->Velocity().y, 3.0f + Physics::Gravity().y * Step, 1e-4f);
}

TEST_F(PhysicsBodyTest, DisabledBodyKeepsItsVelocityAndItsCollidersTurnStatic) {
  RigidBody* body = SphereBody("Ball", {0, 10, 0});
  body->SetUseGravity(false);
  body->SetVelocity({2, 0, 0});
  Frames(2);
  body->SetEnabled(false);
  const glm::vec3 where = body->Position();
  Frames(5);
  EXPECT_EQ(body->Position(), where);
  EXPECT_EQ(body->Velocity(), glm::vec3(2, 0, 0));
  // The collider lets go of the disabled body yet stays in the world, where the sphere query still
  // finds it.
  EXPECT_EQ(body->GetComponent<SphereCollider>()->AttachedRigidBody(), nullptr);
  EXPECT_TRUE(Physics::CheckSphere(where, 0.1f));
  body->SetEnabled(true);
  Frames(1);
  EXPECT_GT(body->Position().x, where.x);
}

// When the two materials name different modes, one mode is chosen for both: Minimum and Multiply
// each win over Average, and Maximum wins over Minimum and Multiply. Average with Multiply
// therefore gives 0.2 * 0.6 = 0.12.
TEST(PhysicMaterialTest, CombineRulesByPriority) {
  using R = PhysicMaterialCombine;
  struct Case {
    R a, b;
    float expected;  // of 0.2 and 0.6
  };
  const Case cases[] = {
      {R::Average, R::Average, 0.4f},  {R::Minimum, R::Average, 0.2f}, {R::Average, R::Multiply, 0.12f},
      {R::Maximum, R::Multiply, 0.6f}, {R::Minimum, R::Maximum, 0.6f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(PhysicMaterial::Combine(0.2f, c.a, 0.6f, c.b), c.expected, 1e-6f) << int(c.a) << " " << int(c.b);
  }
}

TEST_F(PhysicsBodyTest, BouncinessFromTheMaterials) {
  auto bouncy = std::make_shared<PhysicMaterial>();
  bouncy->Bounciness = 1.0f;
  // Maximum keeps the ball's 1 whatever lower bounciness the floor has.
  bouncy->BounceCombine = PhysicMaterialCombine::Maximum;
  StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  RigidBody* dull = SphereBody("Dull", {-2, 3, 0});
  RigidBody* ball = SphereBody("Ball", {2, 3, 0});
  ball->GetComponent<SphereCollider>()->SetMaterial(bouncy);
  float highest = 0.0f;
  // The fall of 2.5 takes about 43 frames, so the ball has already bounced when the measuring
  // starts. Without this wait the starting height of 3 would pass the check by itself.
  Frames(60);
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    highest = std::max(highest, ball->Position().y);
  }
  EXPECT_GT(highest, 2.0f);
  EXPECT_NEAR(dull->Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsBodyTest, JointsHoldUntilRemoved) {
  RigidBody* hanging = SphereBody("Hanging", {0, 10, 0});
  // No connected body is set, so the joint holds the ball to the world in mid-air.
  auto* pin = hanging->GetObject().AddComponent<FixedJoint>();
  RigidBody* limb = SphereBody("Limb", {0, 8.5f, 0});
  auto* elbow = limb->GetObject().AddComponent<CharacterJoint>();
  elbow->ConnectedBody = hanging;
  // Puts the elbow at 8.5 + 0.75 = 9.25, halfway between the two centres, which keeps them 1.5
  // apart.
  elbow->Anchor = {0, 0.75f, 0};
  Frames(60);
  EXPECT_TRUE(pin->IsHolding());
  EXPECT_TRUE(elbow->IsHolding());
  EXPECT_NEAR(hanging->Position().y, 10.0f, 0.05f);
  EXPECT_NEAR(glm::distance(limb->Position(), hanging->Position()), 1.5f, 0.1f);
  // Removes only the joint component; in the half second that follows, free fall covers about 1.2
  // units, enough to pass below 9.
  Object::Destroy(pin);
  Frames(30);
  EXPECT_LT(hanging->Position().y, 9.0f);
  // The limb falls with it.
  EXPECT_NEAR(glm::distance(limb->Position(), hanging->Position()), 1.5f, 0.1f);
}

}  // namespace quor::testing::physics
