/*
 * Checks a look-ahead autopilot, which simulates candidate thrusts, compares where they end and
 * steers by the winner. The tests go from the comparison rules and the width of the target band to
 * a simulated path held against Trajectory, then to the pacing of decisions and a complete flight.
 * Most of them leave the component disabled and call its methods by hand on a lander put in place
 * by the rig; the last one enables it and lets frames run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "flight/AutoLander.h"
#include "flight/Trajectory.h"
#include "platform/physics/Physics.h"
#include "platform/physics/BoxCollider.h"
#include "support/LanderTestRig.h"
#include "world/Floor.h"

namespace quor::testing::lander {

// The look-ahead autopilot on the rig's lander.
class AutoLanderTest : public LanderTest {
 protected:
  void SetUp() override {
    LanderTest::SetUp();
    pilot = lander->GetObject().AddComponent<AutoLander>();
    // It flies only where a test lets it; the others call its steps by hand.
    pilot->SetEnabled(false);
    Frames(1);
  }
  using Result = AutoLander::LookAheadResult;
  // Builds an end state that moves straight down, so the speed given is the whole length of the
  // velocity.
  static Result Ends(glm::vec3 position, float speed, float thrustTime, bool dead = false) {
    Result r;
    r.Position = position;
    r.Velocity = {0.0f, -speed, 0.0f};
    r.ThrustTime = thrustTime;
    r.Dead = dead;
    return r;
  }
  // The end is far off, fast and dead on purpose: it would lose by the other rules, so a win can
  // come from the landing alone.
  static Result Landing(float landThrust, float thrustTime) {
    Result r = Ends({100, 0, 0}, 9, thrustTime, true);
    r.LandTime = 0.5f;
    r.LandThrustTime = landThrust;
    return r;
  }
  AutoLander* pilot = nullptr;
};

TEST_F(AutoLanderTest, CompareFollowsTheFixedRules) {
  // The lander rests at the origin, the target 3 away: the band stays 0.8 wide.
  const glm::vec3 target{3, 0, 0};
  // Measured from x = 3 with a band of 0.8: the first two are 0.5 and 0.6 off and so inside, the
  // others 2 and 3 off and outside.
  const glm::vec3 in{3.5f, 0, 0}, in2{2.4f, 0, 0}, out1{5, 0, 0}, out2{6, 0, 0};
  struct Case {
    const char* name;
    Result a, b;
    bool aWins;
  };
  // Two landings compare the sum of both times: 0.5 + 0.4 beats 0.5 + 0.5, while 1 + 0.5 and 0.5 +
  // 1 tie and keep b. Inside the band the limit between slow and fast lies somewhere from 4 to 5.
  // The last row ties because x = 5 and x = 1 are both 2 away from the target.
  const Case cases[] = {
      {"a landing beats a plain result", Landing(1, 1), Ends(in, 1, 0), true},
      {"only b lands", Ends(in, 1, 0), Landing(1, 1), false},
      {"both land: less burn and thrust wins", Landing(0.5f, 0.4f), Landing(0.5f, 0.5f), true},
      {"both land: more loses", Landing(1, 1), Landing(0.5f, 0.5f), false},
      {"both land: a tie keeps b", Landing(1, 0.5f), Landing(0.5f, 1), false},
      {"alive beats dead", Ends(out2, 9, 0), Ends(in, 1, 0, true), true},
      {"dead loses to alive", Ends(in, 1, 0, true), Ends(out2, 9, 0), false},
      {"in the band a slow end beats a fast one whatever the thrust", Ends(in, 4, 1.5f), Ends(in2, 5, 0.1f), true},
      {"a fast end loses to a slow one", Ends(in, 5, 0.1f), Ends(in2, 4, 1.5f), false},
      {"both slow: less thrust wins", Ends(in, 1, 0.2f), Ends(in2, 1, 0.3f), true},
      {"both slow: a tie keeps b", Ends(in, 1, 0.3f), Ends(in2, 1, 0.3f), false},
      {"both fast: less thrust wins", Ends(in, 8, 0.2f), Ends(in2, 8, 0.3f), true},
      {"both dead in the band: the rules still hold", Ends(in, 1, 0.2f, true), Ends(in2, 8, 0.1f, true), true},
      {"outside the band the nearer end wins", Ends(out1, 9, 1), Ends(out2, 1, 0), true},
      {"an end in the band is nearer than one outside", Ends(out1, 1, 0), Ends(in, 9, 1), false},
      {"equal distances keep b", Ends(out1, 1, 0), Ends({1, 0, 0}, 1, 0), false},
  };
  for (const Case& c : cases) {
    // Compare hands back one of its two arguments by reference, and the address tells which.
    // Storing the winner by value would make the check below fail for a win by a.
    const Result& winner = pilot->Compare(c.a, c.b, target, *lander);
    EXPECT_EQ(&winner == &c.a, c.aWins) << c.name;
  }
}

TEST_F(AutoLanderTest, TheBandWidensWithTheDistanceToTheTarget) {
  struct Case {
    float distance, band;
  };
  // The rows fit a factor of 0.3 * distance - 1, held between 1 and 3, on the base of 0.8. At 8
  // that is 1.4, at 6.6 it is 0.98 and is raised to 1, and at 30 it would be 8 and is cut to 3,
  // giving 2.4.
  const Case cases[] = {{0, 0.8f}, {5, 0.8f}, {6.6f, 0.8f}, {8, 0.8f * 1.4f}, {10, 1.6f}, {13.3f, 0.8f * 2.99f}, {30, 2.4f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(pilot->CorrectedOnTargetDistance({0, 0, 0}, {0, c.distance, 0}), c.band, 1e-4f) << c.distance;
  }
  // Height plays no part: the 9 in y is ignored, and 5 - 3 - 0.8 leaves 1.2.
  EXPECT_FLOAT_EQ(AutoLander::TargetDistance({5, 9, 0}, {3, 0, 0}, 0.8f), 1.2f);
  EXPECT_FLOAT_EQ(AutoLander::TargetDistance({3.5f, 9, 0}, {3, 0, 0}, 0.8f), 0.0f);
}

TEST_F(AutoLanderTest, ALookAheadStepsAsTheTrajectoryAndEndsWhereItShould) {
  // Far from every collider.
  const glm::vec3 start{1000, 300, 0}, velocity{2, 6, 0};
  Fly(start, velocity);
  body->SetDrag(0.4f);
  const float s = Time::FixedDeltaTime();
  struct Case {
    const char* name;
    bool left, right;
    float thrustTime;
    float targetY;
    bool endsCrossingDown;
  };
  const Case cases[] = {
      {"coast down through a target below", false, false, 0, 295, true},
      {"rise through the target, end on the way down", true, true, 0.5f, 301, true},
      {"a target above the top runs the whole horizon", false, false, 0, 400, false},
      {"left thrust, then coast", true, false, 1.0f, 290, true},
  };
  for (const Case& c : cases) {
    const Result r = pilot->LookAhead(*lander, c.left, c.right, c.thrustTime, {1000, c.targetY, 0}, true);
    // The same motion as the closed form's steps: the thrust phase, then the coast.
    const Trajectory thrusting(start, velocity, 0.4f, Physics::Gravity() + AutoLander::Acceleration(*lander, c.left, c.right));
    const Trajectory coasting(start, velocity, 0.4f, Physics::Gravity());
    glm::vec3 p = start, v = velocity, previous = start;
    float t = 0;
    int steps = 0;
    while (steps < static_cast<int>(10.0f / s)) {
      // The previous height is needed to tell falling from rising. In the second row the path
      // starts at 300 and climbs through 301, which must not end it; the later step from above to
      // below does.
      previous = p;
      (t < c.thrustTime ? thrusting : coasting).Step(p, v);
      // Time moves on after the step, so thrust applies to a step that begins before thrustTime,
      // even if it ends later.
      t += s;
      ++steps;
      if ((p.y < c.targetY && previous.y >= c.targetY) || p.y < 0) break;
    }
    EXPECT_NEAR(glm::distance(r.Position, p), 0.0f, 1e-3f) << c.name;
    EXPECT_NEAR(glm::distance(r.Velocity, v), 0.0f, 1e-3f) << c.name;
    EXPECT_NEAR(r.Time, t, 1e-3f) << c.name;
    if (c.endsCrossingDown) {
      EXPECT_LT(r.Position.y, c.targetY) << c.name;
    } else {
      EXPECT_NEAR(r.Time, 10.0f, 1e-3f) << c.name;
    }
    EXPECT_FALSE(r.Dead) << c.name;
    if (c.thrustTime > 0) {
      // The path stays near x = 1000, so a zero vector here could only mean that the position was
      // not recorded.
      EXPECT_NE(r.PositionAfterThrust, glm::vec3(0.0f)) << c.name;
    }
  }
}

TEST_F(AutoLanderTest, APathIntoADeadlyFloorIsDeadUnlessChecksAreOff) {
  // A deadly slab with its top at 50.
  Object* slab = Object::Create("Slab");
  slab->GetTransform().SetPosition({1000, 49.5f, 0});
  slab->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
  slab->AddComponent<Floor>();
  Fly({1000, 53, 0}, {0, -3, 0});
  const Result r = pilot->LookAhead(*lander, false, false, 0, {1000, 20, 0}, true);
  EXPECT_TRUE(r.Dead);
  // The start is 3 above the slab and already falling at 3, so with gravity added the hit comes in
  // under a second.
  EXPECT_LT(r.Time, 1.0f);
  EXPECT_GT(r.Position.y, 49.0f);
  pilot->CheckCollisions = false;
  const Result through = pilot->LookAhead(*lander, false, false, 0, {1000, 20, 0}, true);
  EXPECT_FALSE(through.Dead);
  EXPECT_LT(through.Position.y, 20.0f) << "on through the slab down to the target height";
}

TEST_F(AutoLanderTest, ADecisionMakesUpToTenCandidatesAKindAndFrameSkipPacesDecisions) {
  Fly({2, 3, 0}, {3, 4, 0});
  pilot->FrameSkip = 2;
  std::vector<bool> decided;
  for (int step = 0; step < 9; ++step) {
    // A decision in flight clears the launch flag; a skipped step leaves it.
    input->Launch = true;
    pilot->OnPhysicsStep();
    // The flag is set before the step, so finding it cleared is the sign that a decision was made.
    decided.push_back(!input->Launch);
    if (step == 0) {
      const auto& list = pilot->LookAheads();
      // Three thrust kinds with up to ten candidates each, plus one coast, make 31 at most.
      EXPECT_LE(list.size(), 31u);
      EXPECT_GE(list.size(), 4u);
      int perKind[4] = {0, 0, 0, 0};
      // Left counts 1 and Right 2, so index 0 is the coast and index 3 both thrusters.
      for (const auto& r : list) ++perKind[(r.Left ? 1 : 0) + (r.Right ? 2 : 0)];
      EXPECT_EQ(perKind[0], 1) << "one pure coast";
      for (int k = 1; k < 4; ++k) EXPECT_LE(perKind[k], 10) << k;
      EXPECT_FALSE(list.back().Left || list.back().Right) << "the coast comes last";
    }
  }
  // With a FrameSkip of 2, one decision is followed by two skipped steps, which puts decisions at
  // steps 0, 3 and 6.
  EXPECT_EQ(decided, (std::vector<bool>{true, false, false, true, false, false, true, false, false}));
}

TEST_F(AutoLanderTest, RestingItAsksForALaunch) {
  // Cleared beforehand, so the launch counted below has to come from the pilot's own step.
  input->Launch = false;
  game->OnPlatform = true;
  pilot->OnPhysicsStep();
  EXPECT_EQ(game->launches, 1) << "the lander acts on the launch in the same step";
}

TEST_F(AutoLanderTest, FliesFromPlatformOneOntoPlatformTwo) {
  ASSERT_TRUE(game->OnPlatform);
  pilot->SetEnabled(true);
  // The loop stops at the first landing or at the lander's death; the limit of 1200 frames keeps a
  // flight that does neither from hanging the test.
  for (int frame = 0; frame < 60 * 20 && game->landings.empty() && !lander->IsDead; ++frame) Frames(1);
  EXPECT_FALSE(lander->IsDead);
  ASSERT_FALSE(game->landings.empty());
  EXPECT_EQ(game->landings.front(), 2);
  EXPECT_GE(game->launches, 1);
}

}  // namespace quor::testing::lander
