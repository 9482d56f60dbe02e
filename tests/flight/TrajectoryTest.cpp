#include <gtest/gtest.h>

#include <cmath>

#include "flight/Trajectory.h"
#include "platform/app/RunState.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineTest.h"

namespace {

struct HeightCase {
  const char* name;
  glm::vec3 position, velocity;
  float drag;
  glm::vec3 acceleration;
  float height;
  float expected;  // NaN: no valid time
};

class TrajectoryHeights : public ::testing::TestWithParam<HeightCase> {};

TEST_P(TrajectoryHeights, FirstTimeAtHeight) {
  const HeightCase& c = GetParam();
  const Trajectory t(c.position, c.velocity, c.drag, c.acceleration);
  const float time = t.TimeToHeight(c.height);
  if (std::isnan(c.expected)) {
    EXPECT_TRUE(std::isnan(time)) << time;
    return;
  }
  EXPECT_NEAR(time, c.expected, 1e-4f);
  EXPECT_NEAR(t.Position(time).y, c.height, 1e-3f);
}

const float NaN = std::nanf("");

INSTANTIATE_TEST_SUITE_P(
    Cases, TrajectoryHeights,
    ::testing::Values(
        HeightCase{"FallFromRestWithDrag", {0, 10, 0}, {0, 0, 0}, 1.0f, {0, -10, 0}, 0.0f, 1.8414f},
        HeightCase{"PassesTwiceAnswersTheEarlier", {0, 0, 0}, {0, 10, 0}, 0.5f, {0, -10, 0}, 3.0f, 0.4282f},
        HeightCase{"CoastDownWithoutAcceleration", {0, 10, 0}, {0, -2, 0}, 1.0f, {0, 0, 0}, 9.0f, 0.6931f},
        HeightCase{"BelowTheCoastLimitIsNeverReached", {0, 10, 0}, {0, -2, 0}, 1.0f, {0, 0, 0}, 7.0f, NaN},
        // Drag 0: the plain motion under constant acceleration.
        HeightCase{"DragFreeFall", {0, 10, 0}, {0, 0, 0}, 0.0f, {0, -10, 0}, 0.0f, std::sqrt(2.0f)},
        HeightCase{"DragFreeRiseAnswersTheEarlier", {0, 0, 0}, {0, 10, 0}, 0.0f, {0, -10, 0}, 3.0f,
                   1.0f - std::sqrt(0.4f)},
        HeightCase{"DragFreeCoast", {0, 10, 0}, {0, -2, 0}, 0.0f, {0, 0, 0}, 9.0f, 0.5f},
        HeightCase{"DragFreeCoastAwayIsNeverReached", {0, 10, 0}, {0, -2, 0}, 0.0f, {0, 0, 0}, 11.0f, NaN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Trajectory, StartsWhereItWasGivenWithOrWithoutDrag) {
  for (float drag : {0.0f, 0.3f, 2.0f}) {
    const Trajectory t({1, 2, 3}, {4, -5, 6}, drag, {0.5f, -9.81f, 0});
    EXPECT_NEAR(glm::length(t.Position(0) - glm::vec3(1, 2, 3)), 0.0f, 1e-4f) << drag;
    EXPECT_NEAR(glm::length(t.Velocity(0) - glm::vec3(4, -5, 6)), 0.0f, 1e-4f) << drag;
  }
}

TEST(Trajectory, DragFreeMotionIsFiniteAndExact) {
  const Trajectory t({0, 0, 0}, {3, 4, 0}, 0.0f, {0, -10, 0});
  EXPECT_EQ(t.Position(2.0f), glm::vec3(6, -12, 0));
  EXPECT_EQ(t.Velocity(2.0f), glm::vec3(3, -16, 0));
  // Beyond the top (0.8 high at 0.4 s) the answer is the top's time and does not meet the height.
  EXPECT_NEAR(t.TimeToHeight(5.0f), 0.4f, 1e-6f);
  EXPECT_LT(t.Position(t.TimeToHeight(5.0f)).y, 5.0f);
}

TEST(Trajectory, SmallDragComesCloseToTheDragFreeMotion) {
  const Trajectory free({0, 0, 0}, {3, 4, 0}, 0.0f, {0, -10, 0});
  const Trajectory slight({0, 0, 0}, {3, 4, 0}, 0.05f, {0, -10, 0});
  EXPECT_NEAR(glm::length(free.Position(1.0f) - slight.Position(1.0f)), 0.0f, 0.15f);
}

TEST(Trajectory, StepsApproachTheClosedFormAsTheStepShrinks) {
  quor::RunState run;
  float previousError = 1e9f;
  for (float step : {0.02f, 0.005f, 0.00125f}) {
    quor::Time::SetFixedDeltaTime(step);
    const Trajectory t({0, 5, 0}, {2, 6, 0}, 0.4f, {0, -9.81f, 0});
    glm::vec3 p(0, 5, 0), v(2, 6, 0);
    const int steps = static_cast<int>(std::lround(2.0f / step));
    for (int i = 0; i < steps; ++i) t.Step(p, v);
    const float error = glm::length(p - t.Position(2.0f));
    EXPECT_LT(error, previousError) << step;
    previousError = error;
  }
  EXPECT_LT(previousError, 0.02f);
}

}  // namespace

namespace quor::testing::trajectory {

// Pushes its body with a constant acceleration in every physics step until a given time.
class Thruster : public Component {
 public:
  glm::vec3 Acceleration{0.0f};
  double Until = 0.0;
  void OnPhysicsStep() override {
    if (Time::FixedElapsed() <= Until + 1e-6) GetComponent<RigidBody>()->AddForce(Acceleration, ForceMode::Acceleration);
  }
};

class TrajectoryPhysicsTest : public EngineTest {};

// The physics layer's motion and the closed form agree over a flight of thrust and coast. The
// layer steps v := (v + a·Δt)·(1 − d·Δt), then x += v·Δt (to float precision, checked against
// the same steps done by hand); that is the closed form's first-order discretisation, so at 50
// steps a second the two part by less than 0.2 unit and 0.15 unit per second over these 4 s.
TEST_F(TrajectoryPhysicsTest, BodyFollowsTheClosedFormThroughThrustAndCoast) {
  Time::SetFixedDeltaTime(0.02f);
  Object* o = Object::Create("Lander");
  o->GetTransform().SetPosition({0, 100, 0});
  auto* body = o->AddComponent<RigidBody>();
  o->AddComponent<SphereCollider>();
  body->SetDrag(0.5f);
  body->SetMass(3);
  const glm::vec3 launch(3, 9, 0);
  body->SetVelocity(launch);
  auto* thruster = o->AddComponent<Thruster>();
  thruster->Acceleration = {5, 5, 0};
  thruster->Until = 1.5;

  const glm::vec3 g = Physics::Gravity();
  const Trajectory thrust({0, 100, 0}, launch, 0.5f, g + thruster->Acceleration);
  const Trajectory coast(thrust.Position(1.5f), thrust.Velocity(1.5f), 0.5f, g);
  glm::vec3 p(0, 100, 0), v = launch;
  float worstToClosedForm = 0.0f;
  while (Time::FixedElapsed() < 4.0 - 1e-6) {
    Frames(1);
    const float t = static_cast<float>(Time::FixedElapsed());
    const glm::vec3 expected = t <= 1.5f + 1e-6f ? thrust.Position(t) : coast.Position(t - 1.5f);
    worstToClosedForm = std::max(worstToClosedForm, glm::distance(body->Position(), expected));
  }
  // The same steps by hand.
  for (int i = 1; i <= 200; ++i) {
    const glm::vec3 a = g + (i <= 75 ? thruster->Acceleration : glm::vec3(0.0f));
    v = (v + a * 0.02f) * (1.0f - 0.5f * 0.02f);
    p += v * 0.02f;
  }
  EXPECT_LT(glm::distance(body->Position(), p), 1e-3f);
  EXPECT_LT(worstToClosedForm, 0.2f);
  EXPECT_NEAR(glm::distance(body->Velocity(), coast.Velocity(2.5f)), 0.0f, 0.15f);
}

}  // namespace quor::testing::trajectory
