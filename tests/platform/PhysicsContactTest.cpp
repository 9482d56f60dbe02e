#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "support/EngineTest.h"
#include "support/PhysicsObjects.h"

namespace quor::testing::physics {

class PhysicsContactTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The cases were worked out under Earth's gravity, not the game's.
    quor::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    Time::SetFixedDeltaTime(0.02f);
  }
  // Runs frames for `seconds` of game time.
  void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

// A platform 4 wide and 1 high whose top is at y = 0.
BoxCollider* Platform() { return StaticBox("Platform", {0, -0.5f, 0}, {4, 1, 4}); }

TEST_F(PhysicsContactTest, DroppedCapsuleTouchesDownOnceAndStaysDown) {
  auto* platformLog = Platform()->GetObject().AddComponent<ContactLog>();
  // Bottom of the capsule 0.2 above the platform, falling at 3.
  RigidBody* body = CapsuleBody("Capsule", {0, 1.2f, 0});
  body->SetVelocity({0, -3, 0});
  auto* log = body->GetObject().AddComponent<ContactLog>();

  Run(5.5f);
  EXPECT_EQ(log->begins, 1);
  EXPECT_EQ(log->ends, 0);
  EXPECT_GT(log->stays, 200);
  EXPECT_EQ(platformLog->begins, 1);
  EXPECT_EQ(platformLog->ends, 0);

  // Seen from the capsule: the platform was still as the capsule came down on it.
  const Contact& c = log->firstBegin;
  EXPECT_EQ(c.OtherCollider->GetObject().Name(), "Platform");
  EXPECT_EQ(c.OtherBody, nullptr);
  EXPECT_EQ(c.ThisBody, body);
  EXPECT_NEAR(c.RelativeVelocity.y, 3.5f, 0.5f);
  ASSERT_GT(c.PointCount(), 0);
  EXPECT_NEAR(glm::length(c.Points()[0].Normal - glm::vec3(0, 1, 0)), 0.0f, 1e-3f);
  // Seen from the platform, everything is reversed.
  EXPECT_NEAR(platformLog->firstBegin.RelativeVelocity.y, -c.RelativeVelocity.y, 1e-4f);
  EXPECT_NEAR(platformLog->firstBegin.Points()[0].Normal.y, -1.0f, 1e-3f);
  EXPECT_EQ(platformLog->firstBegin.OtherObject(), &body->GetObject());

  // At rest on the top, asleep.
  EXPECT_NEAR(body->Position().y, 1.0f, 0.05f);
  EXPECT_TRUE(body->IsSleeping());
}

TEST_F(PhysicsContactTest, FastImpactReportsTheVelocityBeforeTheSolve) {
  Platform();
  RigidBody* body = CapsuleBody("Capsule", {0, 1.1f, 0});
  body->SetUseGravity(false);
  body->SetVelocity({0, -7, 0});
  auto* log = body->GetObject().AddComponent<ContactLog>();
  Run(0.5f);
  ASSERT_EQ(log->begins, 1);
  EXPECT_NEAR(log->firstBegin.RelativeVelocity.y, 7.0f, 1e-3f);
  // The solve stopped the body, and pushing it out of the platform gave it no speed.
  EXPECT_NEAR(glm::length(body->Velocity()), 0.0f, 1e-3f);
  EXPECT_NEAR(body->Position().y, 1.0f, 0.02f);
}

TEST_F(PhysicsContactTest, LeavingEndsTheContactOnBothSides) {
  auto* platformLog = Platform()->GetObject().AddComponent<ContactLog>();
  RigidBody* body = CapsuleBody("Capsule", {0, 1.0f, 0});
  auto* log = body->GetObject().AddComponent<ContactLog>();
  Run(0.5f);
  ASSERT_EQ(log->begins, 1);
  body->SetVelocity({0, 8, 0});
  Run(0.3f);
  EXPECT_EQ(log->ends, 1);
  EXPECT_EQ(platformLog->ends, 1);
  EXPECT_EQ(log->lastEnd.OtherCollider->GetObject().Name(), "Platform");
}

TEST_F(PhysicsContactTest, KinematicBodyInsideAStaticTriggerSeesEnterAndStay) {
  BoxCollider* zone = StaticBox("Zone", {0, 0, 0}, {6, 6, 6});
  zone->SetTrigger(true);
  auto* zoneLog = zone->GetObject().AddComponent<ContactLog>();
  RigidBody* body = SphereBody("Visitor", {0, 0, 0});
  body->SetIsKinematic(true);
  auto* log = body->GetObject().AddComponent<ContactLog>();

  Run(0.5f);
  EXPECT_EQ(log->overlapBegins, 1);
  EXPECT_GT(log->overlapStays, 10);
  EXPECT_EQ(zoneLog->overlapBegins, 1);
  EXPECT_GT(zoneLog->overlapStays, 10);
  // Triggers never push and never report contacts.
  EXPECT_EQ(log->begins, 0);
  EXPECT_EQ(body->Position(), glm::vec3(0.0f));

  body->GetTransform().SetPosition({20, 0, 0});
  Run(0.1f);
  EXPECT_EQ(log->overlapEnds, 1);
  EXPECT_EQ(zoneLog->overlapEnds, 1);
}

TEST_F(PhysicsContactTest, BodiesAtRestNoticeATriggerThatAppearsAroundThem) {
  Platform();
  RigidBody* resting = CapsuleBody("Resting", {0, 1.0f, 0});
  RigidBody* parked = SphereBody("Parked", {10, 5, 0});
  parked->SetIsKinematic(true);
  Run(3.0f);
  ASSERT_TRUE(resting->IsSleeping());
  auto* restingLog = resting->GetObject().AddComponent<ContactLog>();
  auto* parkedLog = parked->GetObject().AddComponent<ContactLog>();
  StaticBox("Zone", {0, 1, 0}, {3, 3, 3})->SetTrigger(true);
  BoxCollider* later = StaticBox("Later", {20, 0, 0}, {3, 3, 3});
  later->SetTrigger(true);
  later->GetTransform().SetPosition({10, 5, 0});
  Run(0.2f);
  EXPECT_EQ(restingLog->overlapBegins, 1);
  EXPECT_EQ(parkedLog->overlapBegins, 1);
  EXPECT_GT(parkedLog->overlapStays, 3);
}

TEST_F(PhysicsContactTest, KinematicBodySeesStaticCollidersWithoutPushing) {
  Platform();
  RigidBody* body = CapsuleBody("Capsule", {0, 0.5f, 0});
  body->SetIsKinematic(true);
  auto* log = body->GetObject().AddComponent<ContactLog>();
  Run(0.3f);
  EXPECT_EQ(log->begins, 1);
  EXPECT_EQ(body->Position(), glm::vec3(0, 0.5f, 0));
}

TEST_F(PhysicsContactTest, ChildCollidersReportToTheirOwnObjectAndToTheBody) {
  Platform();
  Object* root = Place("Crate", {0, 2, 0});
  auto* body = root->AddComponent<RigidBody>();
  auto* rootLog = root->AddComponent<ContactLog>();
  Object* foot = Object::Create("Foot", &root->GetTransform());
  foot->GetTransform().SetLocalPosition({0, -1, 0});
  foot->AddComponent<BoxCollider>();
  auto* footLog = foot->AddComponent<ContactLog>();
  Object* head = Object::Create("Head", &root->GetTransform());
  head->GetTransform().SetLocalPosition({0, 1, 0});
  head->AddComponent<SphereCollider>();

  Run(1.5f);
  EXPECT_EQ(footLog->begins, 1);
  EXPECT_EQ(rootLog->begins, 1);
  EXPECT_EQ(footLog->firstBegin.ThisCollider, foot->GetComponent<BoxCollider>());
  EXPECT_EQ(footLog->firstBegin.ThisBody, body);
  // The foot's box rests on the top: the body's pivot is 1.5 above it.
  EXPECT_NEAR(root->GetTransform().Position().y, 1.5f, 0.05f);
  EXPECT_EQ(foot->GetComponent<BoxCollider>()->AttachedRigidBody(), body);
}

TEST_F(PhysicsContactTest, HandlersMayDestroyOrSwitchOffWhatTheyTouch) {
  // Destroys the other side's object at its first contact and switches its own object off.
  class Breaker : public Component {
   public:
    int calls = 0;
    void OnContactBegin(const Contact& c) override {
      ++calls;
      Object::Destroy(c.OtherObject());
      GetObject().SetActive(false);
    }
  };
  Platform();
  RigidBody* a = CapsuleBody("A", {0, 1.0f, 0});
  auto* breaker = a->GetObject().AddComponent<Breaker>();
  auto* other = a->GetObject().AddComponent<ContactLog>();
  Run(0.5f);
  EXPECT_EQ(breaker->calls, 1);
  EXPECT_EQ(other->begins, 0);  // its object went off before its turn
  EXPECT_EQ(Object::FindByName("Platform"), nullptr);
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(PhysicsContactTest, ShiftingTheWorldKeepsVelocitiesAndContacts) {
  // A kinematic platform and a body resting on it, both moved 38 units back at once,
  // as the floating origin does.
  BoxCollider* platform = Platform();
  auto* platformBody = platform->GetObject().AddComponent<RigidBody>();
  platformBody->SetIsKinematic(true);
  RigidBody* body = CapsuleBody("Capsule", {0, 1.0f, 0});
  auto* log = body->GetObject().AddComponent<ContactLog>();
  Run(1.0f);
  ASSERT_EQ(log->begins, 1);
  for (Object* o : {&platform->GetObject(), &body->GetObject()}) o->GetTransform().Translate({-38, 0, 0});
  Run(0.5f);
  EXPECT_EQ(log->begins, 1);
  EXPECT_EQ(log->ends, 0);
  EXPECT_LT(glm::length(body->Velocity()), 0.3f);
  EXPECT_NEAR(body->Position().x, -38.0f, 1e-3f);
  EXPECT_NEAR(body->Position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsContactTest, CollisionMatrixFromDataAndAtRunTime) {
  // The authored matrix keeps the autopilot's test colliders out of every collision.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::NameToLayer("LanderTest"), Layers::NameToLayer("Lander")));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Layers::NameToLayer("Lander"), Layers::NameToLayer("Platform")));

  StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20}, "Platform");
  RigidBody* ghost = SphereBody("Ghost", {0, 0.6f, 0}, 0.5f, "LanderTest");
  RigidBody* solid = SphereBody("Solid", {3, 0.6f, 0}, 0.5f, "Lander");
  Run(0.5f);
  EXPECT_LT(ghost->Position().y, -0.5f);
  EXPECT_NEAR(solid->Position().y, 0.5f, 0.05f);

  // Switching the pair off lets the resting body through; a layer change at run time counts too.
  Physics::IgnoreLayerCollision(Layers::NameToLayer("Lander"), Layers::NameToLayer("Platform"));
  Run(0.5f);
  EXPECT_LT(solid->Position().y, -0.5f);
  RigidBody* third = SphereBody("Third", {-3, 0.6f, 0}, 0.5f, "Lander");
  third->GetObject().SetLayer(Layers::NameToLayer("Default"));
  Run(0.5f);
  EXPECT_NEAR(third->Position().y, 0.5f, 0.05f);
}

}  // namespace quor::testing::physics
