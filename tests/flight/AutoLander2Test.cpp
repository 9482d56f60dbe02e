/*
 * Checks a planning autopilot from its parts up to a whole launch. Hand-made results test the cost
 * and the ordering of plans, then real evaluations in an empty area are compared with flights
 * chained from Trajectory, which makes that class the reference for the numbers. The mutation
 * tests replace the random source with a script, so a child plan can be predicted exactly. Later
 * tests drive the component itself: its physics step replays a plan into the rig's input, its
 * search fills CurrentFlightPlan, and its launch shows up in the game's counter. The pilot starts
 * disabled, so a test either calls it by hand or enables it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <deque>
#include <limits>

#include "flight/AutoLander2.h"
#include "flight/Trajectory.h"
#include "interface/Gui.h"
#include "interface/GuiView.h"
#include "interface/GuiViews.h"
#include "platform/physics/Physics.h"
#include "support/LanderTestRig.h"

namespace quor::testing::lander {

using Thrust = AutoLander2::Thrust;
using Plan = AutoLander2::FlightPlan;
using PlanResult = AutoLander2::FlightPlanResult;

// Hands out the draws a test scripts, and fails on a draw outside the asked range.
class ScriptedRandom : public SearchRandom {
 public:
  explicit ScriptedRandom(std::deque<int> draws) : draws_(std::move(draws)) {}
  // The range is half open: b itself is refused. When the script has run out, the failure is
  // recorded and a is returned, because reading the front of an empty deque would be undefined.
  int Next(int a, int b) override {
    if (draws_.empty()) {
      ADD_FAILURE() << "an unscripted draw in [" << a << ", " << b << ")";
      return a;
    }
    const int v = draws_.front();
    draws_.pop_front();
    EXPECT_TRUE(v >= a && v < b) << v << " outside [" << a << ", " << b << ")";
    return v;
  }
  // Lets a test also catch a mutation that draws fewer numbers than scripted, which Next alone
  // cannot notice.
  bool Done() const { return draws_.empty(); }

 private:
  std::deque<int> draws_;
};

// The values are the frame count, Left and Right, so L(10) is ten frames with Left on and Right
// off, and C(10) is ten frames with both off.
Thrust C(int f) { return {f, false, false}; }
Thrust L(int f) { return {f, true, false}; }
Thrust R(int f) { return {f, false, true}; }
Thrust B(int f) { return {f, true, true}; }

// The planning autopilot on the rig's lander, which rests on platform 1.
class AutoLander2Test : public LanderTest {
 protected:
  // The base set-up has to run first, since the lander used on the next line comes from it.
  void SetUp() override {
    LanderTest::SetUp();
    pilot = lander->GetObject().AddComponent<AutoLander2>();
    // Searches only where a test asks for one.
    pilot->SetEnabled(false);
    Frames(1);
  }
  // Attaches a made-up result, so cost and selection can be tested without flying the plan. The
  // result is held as a shared const object, so copies of the plan can point to the same one.
  Plan WithResult(std::vector<Thrust> segments, PlanResult r) {
    Plan p(std::move(segments));
    p.Result = std::make_shared<const PlanResult>(r);
    return p;
  }
  AutoLander2* pilot = nullptr;
  // Far above and beside everything in the rig.
  const glm::vec3 nowhere{2000, 500, 0};
};

TEST_F(AutoLander2Test, TheCostTable) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    PlanResult r;
    float cost;
  };
  auto result = [](float distance, float velocity, int fuel, float collide, float grab) {
    PlanResult r;
    r.Distance = distance;
    r.Velocity = velocity;
    r.Fuel = fuel;
    r.CollideTime = collide;
    r.GrabDistance = grab;
    return r;
  };
  // The rows fit a flat 1000 for a miss plus a rate per unit: a Distance of 100 gives 1000 + 100 *
  // 100 = 11000, and 0.5 too fast gives 1000 + 50 + 10 fuel = 1060. A coin missed by 2 adds 20 to
  // the 1000. An infinite CollideTime stands for no collision, while a finite one adds a million.
  const Case cases[] = {
      {"in the box, slow, clear: its thrust steps", result(0, 0, 89, inf, 0), 89},
      {"an x miss of 1", result(100, 0, 0, inf, 0), 11000},
      {"a y miss of 1", result(1, 0, 0, inf, 0), 1100},
      {"too fast by 0.5", result(0, 0.5f, 10, inf, 0), 1060},
      {"a collision", result(0, 0, 10, 1.2f, 0), 1000010},
      {"a coin missed by 2", result(0, 0, 0, inf, 2), 1020},
      {"a coin never met", result(0, 0, 0, inf, inf), inf},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(pilot->FlightPlanCost(c.r), c.cost) << c.name;

  // With a target the fuel term is the gap to it: 10 used against 30 wanted costs 20.
  pilot->TargetFuel = 30;
  EXPECT_FLOAT_EQ(pilot->FlightPlanCost(result(0, 0, 10, inf, 0)), 20.0f) << "fuel is aimed at";
  // Back to 0 first, or the unused 30 would be added to the mean's cost below.
  pilot->TargetFuel = 0;
  pilot->TargetMean = {1, 2, 0};
  PlanResult mean = result(0, 0, 0, inf, 0);
  // The offset from the target mean is (3, 4), a distance of 5, and that alone has to cost 250.
  mean.MeanPosition = {4, 6, 0};
  EXPECT_FLOAT_EQ(pilot->FlightPlanCost(mean), 250.0f);
  pilot->TargetMean = {0, 0, 0};

  // Not a number is never cheaper, and everything is cheaper than it.
  const Plan broken = WithResult({}, result(std::nanf(""), 0, 0, inf, 0));
  const Plan dear = WithResult({}, result(0, 0, 0, 0, 0));
  // A plain less-than is false in both directions when one side is not a number, so the broken
  // plan would tie with whatever it met. These two checks demand a definite order instead.
  EXPECT_FALSE(pilot->Cheaper(broken, dear));
  EXPECT_TRUE(pilot->Cheaper(dear, broken));
  EXPECT_FALSE(pilot->Cheaper(dear, dear)) << "only strictly lower counts";
}

TEST_F(AutoLander2Test, MissesOfTheBoxMeasuredByARealEvaluation) {
  // No launch velocity and no segments: the flight ends where it starts.
  lander->LaunchForce = {0, 0, 0};
  pilot->UseFreefallAtFlightPlanEnd = false;
  struct Case {
    glm::vec3 offset;
    float distance, cost;
  };
  // The box reaches 0.9 to either side and 0.1 up and down, and an x miss weighs 100 times a y
  // miss. So 1.9 - 0.9 = 1 becomes a Distance of 100, while 1.1 - 0.1 = 1 stays 1.
  const Case cases[] = {{{1.9f, 0, 0}, 100, 11000}, {{0, 1.1f, 0}, 1, 1100}, {{0.8f, 0.05f, 0}, 0, 0}, {{-0.5f, 0, 0}, 0, 0}};
  for (const Case& c : cases) {
    const PlanResult r = pilot->GetFlightPlanResult(*lander, nowhere, Plan(std::vector<Thrust>{}), nowhere + c.offset, nullptr);
    EXPECT_NEAR(r.Distance, c.distance, 0.02f) << c.offset.x << "," << c.offset.y;
    // The tolerance is wide because floats near x = 2000 are about 0.00012 apart. Scaled by 100
    // for the distance and by 100 again for the cost, one such step is already about 1.2.
    EXPECT_NEAR(pilot->FlightPlanCost(r), c.cost, 2.0f) << c.offset.x << "," << c.offset.y;
    EXPECT_EQ(r.StartPosition, nowhere);
  }
}

TEST_F(AutoLander2Test, AnEmptyWorldEvaluationFollowsTheChainedTrajectory) {
  body->SetDrag(0.3f);
  const float s = Time::FixedDeltaTime();
  // The empty coast in the middle is deliberate: it moves nothing and burns nothing, yet it still
  // adds one sample to the mean.
  const std::vector<Thrust> segments{R(16), L(33), C(0), B(5), C(40)};
  const glm::vec3 target = nowhere + glm::vec3(8, -3, 0);
  pilot->UseFreefallAtFlightPlanEnd = false;
  const PlanResult r = pilot->GetFlightPlanResult(*lander, nowhere, Plan(segments), target, nullptr);

  glm::vec3 p = nowhere, v = lander->LaunchForce, sum(0.0f);
  int samples = 0;
  for (const Thrust& t : segments) {
    const Trajectory path(p, v, 0.3f, lander->Acceleration(t.Left, t.Right));
    glm::vec3 sp = p, sv = v;
    // The evaluation's own sampling rule: F + 1 steps, or one less where rounding decides.
    for (float m = 0; m <= t.Frames * s; m += s) {
      // The step comes before the sum, so the start of a segment is not sampled and the last
      // sample can lie one step past its end.
      path.Step(sp, sv);
      sum += sp;
      ++samples;
    }
    // The next segment starts from the closed form at the exact end, not from the stepped copy,
    // which may have run one step further.
    p = path.Position(t.Frames * s);
    v = path.Velocity(t.Frames * s);
  }
  EXPECT_EQ(r.Fuel, 16 + 33 + 5) << "a both-thruster segment counts its frames once";
  EXPECT_NEAR(glm::distance(r.MeanPosition, sum / static_cast<float>(samples)), 0.0f, 2e-3f) << "F + 1 samples a segment";
  // Being inside the box counts as no miss at all, hence the clamp at 0 after taking off the half
  // width.
  const float missX = std::max(std::abs(p.x - target.x) - 0.9f, 0.0f);
  const float missY = std::max(std::abs(p.y - target.y) - 0.1f, 0.0f);
  EXPECT_NEAR(r.Distance, std::hypot(100 * missX, missY), 0.05f);
  // Speed costs nothing up to 95 percent of 4.7, which is 4.465, and the result holds just the
  // excess.
  EXPECT_NEAR(r.Velocity, std::max(0.0f, glm::length(v) - 4.7f * 0.95f), 1e-3f);
  EXPECT_FALSE(r.Collides());
  EXPECT_EQ(r.GrabDistance, 0.0f) << "no coin to grab";
  EXPECT_EQ(r.FreefallTime, 0.0f);

  // With the tail the flight falls on to the target height.
  pilot->UseFreefallAtFlightPlanEnd = true;
  const PlanResult tailed = pilot->GetFlightPlanResult(*lander, nowhere, Plan(segments), target, nullptr);
  const Trajectory fall(p, v, 0.3f, Physics::Gravity());
  const float t = fall.TimeToHeight(target.y);
  EXPECT_NEAR(tailed.FreefallTime, t, 1e-4f);
  // The tail ends at the target's own height, so the y miss is 0 and the sideways miss makes up
  // the whole distance.
  EXPECT_NEAR(std::hypot(100 * std::max(std::abs(fall.Position(t).x - target.x) - 0.9f, 0.0f), 0.0f), tailed.Distance, 0.05f);

  // A target above the top of the path: the tail is dropped and the flight judged as without it.
  const PlanResult unreachable = pilot->GetFlightPlanResult(*lander, nowhere, Plan(segments), nowhere + glm::vec3(0, 80, 0), nullptr);
  // A FreefallTime of 0 is how a result tells that no tail was flown, and the mutations below rely
  // on that time to build a coast.
  EXPECT_EQ(unreachable.FreefallTime, 0.0f);
  pilot->UseFreefallAtFlightPlanEnd = false;
  const PlanResult plain = pilot->GetFlightPlanResult(*lander, nowhere, Plan(segments), nowhere + glm::vec3(0, 80, 0), nullptr);
  EXPECT_FLOAT_EQ(unreachable.Distance, plain.Distance);

  // An empty plan: with the tail a free fall from the launch velocity, without it the start.
  pilot->UseFreefallAtFlightPlanEnd = true;
  const Trajectory launch(nowhere, lander->LaunchForce, 0.3f, Physics::Gravity());
  const glm::vec3 below = nowhere + glm::vec3(0, -5, 0);
  const PlanResult empty = pilot->GetFlightPlanResult(*lander, nowhere, Plan(std::vector<Thrust>{}), below, nullptr);
  EXPECT_NEAR(empty.FreefallTime, launch.TimeToHeight(below.y), 1e-4f);
  EXPECT_EQ(empty.Fuel, 0);
  pilot->UseFreefallAtFlightPlanEnd = false;
  EXPECT_NEAR(pilot->GetFlightPlanResult(*lander, nowhere, Plan(std::vector<Thrust>{}), nowhere, nullptr).Distance, 0.0f, 1e-6f);
}

TEST_F(AutoLander2Test, FloorsAndPlatformsOnThePathAreCollisions) {
  pilot->UseFreefallAtFlightPlanEnd = false;
  lander->LaunchForce = {0, 0, 0};
  struct Case {
    const char* name;
    glm::vec3 start;
    int frames;
    bool collides;
  };
  const Case cases[] = {
      {"falling onto the deadly ground", {0, -15, 0}, 60, true},
      {"falling onto platform 2", {10, 4, 0}, 60, true},
      {"falling in the open", {5, 30, 0}, 30, false},
  };
  for (const Case& c : cases) {
    // The start doubles as the target because the distance does not matter here; the row is judged
    // by its collision alone.
    const PlanResult r = pilot->GetFlightPlanResult(*lander, c.start, Plan({C(c.frames)}), c.start, nullptr);
    EXPECT_EQ(r.Collides(), c.collides) << c.name;
    if (c.collides) {
      EXPECT_GT(r.CollideTime, 0.0f) << c.name;
    }
  }
  // Repeats the first row's fall with the checks off, so the same path now has to report no
  // collision.
  pilot->CheckCollisions = false;
  EXPECT_FALSE(pilot->GetFlightPlanResult(*lander, {0, -15, 0}, Plan({C(60)}), {0, -15, 0}, nullptr).Collides());
}

TEST_F(AutoLander2Test, MutationsWithAScriptedRandomSource) {
  pilot->MutationRange = 4;
  PlanResult freefall;
  freefall.Distance = 0;
  freefall.FreefallTime = 0.5f;  // 25 steps
  PlanResult shortFall = freefall;
  shortFall.FreefallTime = 0.2f;
  struct Case {
    const char* name;
    AutoLander2::Mutation mutation;
    Plan parent;
    std::deque<int> draws;
    std::vector<Thrust> child;
  };
  // For AddThrust the first draw is the insertion point and the second the kind: 0 both, 1 coast,
  // 2 right, 3 left. A third draw, the change in frames, is made when a segment of that kind
  // stands at the point or just before it. With {2, 1, -2} on L(10), C(20), point 2 is the end, so
  // the coast before it drops to 18. RandomDirection draws once per segment and keeps one that
  // reaches 0 frames, where AddThrust removes it.
  const Case cases[] = {
      {"each segment moves, clamped at 0", AutoLander2::Mutation::RandomDirection, Plan({C(10), L(3), R(5)}),
       {4, -4, -4}, {C(14), L(0), R(1)}},
      {"a new kind inserts 5 frames", AutoLander2::Mutation::AddThrust, Plan({L(10), C(20)}), {1, 0}, {L(10), B(5), C(20)}},
      {"the drawn kind at the point changes", AutoLander2::Mutation::AddThrust, Plan({L(10), C(20)}), {1, 1, 3},
       {L(10), C(23)}},
      {"else the one before it", AutoLander2::Mutation::AddThrust, Plan({L(10), C(20)}), {2, 1, -2}, {L(10), C(18)}},
      {"a segment falling to 0 frames goes", AutoLander2::Mutation::AddThrust, Plan({L(3), C(20)}), {0, 3, -4}, {C(20)}},
      {"a free fall after thrust becomes a coast", AutoLander2::Mutation::AddThrust,
       WithResult({L(10), B(5)}, freefall), {3, 1, 1}, {L(10), B(5), C(26)}},
      {"a free fall lengthens the last coast", AutoLander2::Mutation::AddThrust, WithResult({L(10), C(20)}, shortFall),
       {0, 3, 0}, {L(10), C(30)}},
      {"an empty plan's free fall becomes its first segment", AutoLander2::Mutation::AddThrust, WithResult({}, freefall),
       {1, 2}, {C(25), R(5)}},
      {"an empty plan takes a new segment", AutoLander2::Mutation::AddThrust, Plan(std::vector<Thrust>{}), {0, 3}, {L(5)}},
  };
  for (const Case& c : cases) {
    const std::vector<Thrust> before = c.parent.Segments();
    auto random = std::make_unique<ScriptedRandom>(c.draws);
    // The pilot takes ownership on the next line, so the plain pointer is kept to ask the script
    // afterwards, before the next row replaces it.
    ScriptedRandom* script = random.get();
    pilot->SetRandom(std::move(random));
    pilot->CurrentMutation = c.mutation;
    const Plan child = pilot->Mutate(c.parent);
    EXPECT_EQ(child.Segments(), c.child) << c.name;
    EXPECT_FALSE(child.Result) << c.name << ": a child is not evaluated";
    EXPECT_EQ(c.parent.Segments(), before) << c.name << ": the parent stays";
    EXPECT_TRUE(script->Done()) << c.name;
  }

  // Crossover keeps half of each parent, dropping the middle of an odd one.
  EXPECT_EQ(AutoLander2::Crossover(Plan({L(1), L(2), L(3)}), Plan({R(1), R(2), R(3), R(4), R(5)})).Segments(),
            (std::vector<Thrust>{L(1), R(4), R(5)}));
  EXPECT_EQ(AutoLander2::RemoveThrust(Plan({L(1), R(2), C(3)}), 1).Segments(), (std::vector<Thrust>{L(1), C(3)}));
  // The direction is scaled by the last argument and added: 10 + 3 * -2 = 4 and 2 + -2 * -2 = 6.
  EXPECT_EQ(AutoLander2::AddPlanDirection(Plan({L(10), R(2)}), {3, -2}, -2).Segments(), (std::vector<Thrust>{L(4), R(6)}));
}

TEST_F(AutoLander2Test, TheSegmentOfEachStep) {
  const Plan plan({L(2), C(0), R(3)});
  struct Case {
    int step;
    const Thrust* expected;
  };
  // This must be a reference: SegmentAt returns pointers into the plan's own list, and a copy
  // would have other addresses.
  const auto& s = plan.Segments();
  // Steps count from 1. L(2) covers steps 1 and 2, the empty coast covers none, R(3) covers 3 to
  // 5, and from step 6 on there is no segment.
  const Case cases[] = {{1, &s[0]}, {2, &s[0]}, {3, &s[2]}, {5, &s[2]}, {6, nullptr}, {100, nullptr}};
  for (const Case& c : cases) EXPECT_EQ(AutoLander2::SegmentAt(plan, c.step), c.expected) << c.step;
  EXPECT_EQ(AutoLander2::SegmentAt(Plan(std::vector<Thrust>{}), 1), nullptr);
}

TEST_F(AutoLander2Test, TheReplayWritesTheInputStepByStepThenBothOff) {
  pilot->CurrentFlightPlan = Plan({L(2), B(1), R(1)});
  game->OnPlatform = false;
  lander->GetTransform().SetPosition(nowhere);
  // The step count starts at 1 with a new plan; a fresh component starts at 0, before the first step.
  pilot->OnPhysicsStep();
  std::vector<std::pair<bool, bool>> seen;
  // The plan lasts 2 + 1 + 1 = 4 steps; the two extra ones show that both inputs are released and
  // stay so.
  for (int i = 0; i < 6; ++i) {
    pilot->OnPhysicsStep();
    seen.emplace_back(input->Left, input->Right);
  }
  const std::vector<std::pair<bool, bool>> expected{{true, false}, {true, false}, {true, true}, {false, true},
                                                    {false, false}, {false, false}};
  EXPECT_EQ(seen, expected);
}

TEST_F(AutoLander2Test, EqualCostsKeepTheirOrderInAGeneration) {
  // Without mutations and crossovers a generation is selection alone. Five plans go in and three
  // stay: the cheap ones, L(2), L(4) and L(5), in the order they came.
  pilot->MutationsPerStep = 0;
  pilot->CrossoversPerStep = 0;
  pilot->PopulationSize = 3;
  PlanResult cheap, dear;
  dear.Fuel = 50;
  std::vector<Plan> population{WithResult({L(1)}, dear), WithResult({L(2)}, cheap), WithResult({L(3)}, dear),
                               WithResult({L(4)}, cheap), WithResult({L(5)}, cheap)};
  pilot->OptimizeEvolveStep(*lander, nowhere, population, nowhere, nullptr);
  ASSERT_EQ(population.size(), 3u);
  EXPECT_EQ(population[0].Segments().front(), L(2));
  EXPECT_EQ(population[1].Segments().front(), L(4));
  EXPECT_EQ(population[2].Segments().front(), L(5));
  // The cheapest of a list: the earliest of equal plans.
  EXPECT_EQ(pilot->GetBestPlanInList(population).Segments().front(), L(2));
}

TEST_F(AutoLander2Test, OneSeedGivesOnePlanAndEveryStrategyRuns) {
  const glm::vec3 target = pilot->TargetFor(1);
  // Keeps the searches from launching, which the last check of this test counts on.
  pilot->Launch = false;
  pilot->MaxSteps = 20;
  using S = AutoLander2::Strategy;
  for (S strategy : {S::OptimizeRandom, S::Evolve, S::EvolveEach}) {
    pilot->CurrentStrategy = strategy;
    for (auto mutation : {AutoLander2::Mutation::RandomDirection, AutoLander2::Mutation::AddThrust,
                          AutoLander2::Mutation::RandomKeepDirection}) {
      pilot->CurrentMutation = mutation;
      ASSERT_TRUE(pilot->Optimize(*lander, target, nullptr));
      // Needs to be a copy, because the second search overwrites CurrentFlightPlan.
      const Plan first = pilot->CurrentFlightPlan;
      ASSERT_TRUE(pilot->Optimize(*lander, target, nullptr));
      EXPECT_EQ(first.Segments(), pilot->CurrentFlightPlan.Segments()) << static_cast<int>(strategy);
      // Exact equality is meant: the same seed has to give the same bits, not merely a similar
      // cost.
      EXPECT_EQ(pilot->FlightPlanCost(first), pilot->FlightPlanCost(pilot->CurrentFlightPlan));
    }
  }
  // Works on the plan that the loop above left behind.
  pilot->CurrentStrategy = S::EvaluateCurrent;
  EXPECT_TRUE(pilot->Optimize(*lander, target, nullptr)) << "with a current plan";
  pilot->CurrentStrategy = S::PlayRecorded;
  EXPECT_FALSE(pilot->Optimize(*lander, target, nullptr)) << "no recorded plans";
  EXPECT_TRUE(log.Contains("No recorded flight plan for platform 1"));
  EXPECT_EQ(game->launches, 0);
}

TEST_F(AutoLander2Test, ARefusedLaunchIsRetriedWithoutSearchingAgain) {
  // A view that holds the launch back is up.
  engine().Scenes().LoadNow("Gui");
  Frames(1);
  GuiView& blocker = *Gui::Views()->ExitPrompt;
  blocker.Show();
  pilot->MaxSteps = 5;
  pilot->SetEnabled(true);
  log.Clear();
  Frames(5);
  EXPECT_EQ(game->launches, 0);
  auto searches = [&] {
    int n = 0;
    // Counts the lines that begin with "D=", taken as one per search: rfind with position 0 can
    // match at the start alone, and the comparison adds 0 or 1.
    for (const auto& line : log.Lines()) n += line.text.rfind("D=", 0) == 0;
    return n;
  };
  // Five frames of refused launches still leave a single search, so the plan found is kept for the
  // retry.
  EXPECT_EQ(searches(), 1);
  blocker.Hide();
  Frames(1);
  EXPECT_EQ(game->launches, 1);
  EXPECT_EQ(searches(), 1);
  EXPECT_FALSE(game->OnPlatform);
  // In flight the player's launch presses are cleared.
  input->Launch = true;
  Frames(1);
  EXPECT_FALSE(input->Launch);
}

}  // namespace quor::testing::lander

#include "flight/AutoLander2Coroutine.h"

namespace quor::testing::lander {

TEST_F(AutoLander2Test, TheFrameSteppedSearchSpansFiftyFramesOfAtMostTwentyEvaluations) {
  // The fixture's own pilot stays disabled, so the launch awaited below comes from this component.
  auto* stepped = lander->GetObject().AddComponent<AutoLander2Coroutine>();
  EXPECT_EQ(stepped->MaxSteps, 130);
  EXPECT_TRUE(stepped->GenerateSeed);
  stepped->GenerateSeed = false;
  std::vector<int> perFrame;
  int last = 0;
  for (int frame = 0; frame < 200 && game->launches == 0; ++frame) {
    Frames(1);
    // Evaluations is a running total, so the difference from the last reading is the work of this
    // frame.
    perFrame.push_back(stepped->Evaluations() - last);
    last = stepped->Evaluations();
  }
  ASSERT_EQ(game->launches, 1);
  EXPECT_EQ(last, 7 * 131);
  EXPECT_LE(*std::max_element(perFrame.begin(), perFrame.end()), 20);
  const auto searching = std::count_if(perFrame.begin(), perFrame.end(), [](int n) { return n > 0; });
  // 917 evaluations would fit into 46 full frames of twenty, so the 50 expected here mean that
  // some frames do less.
  EXPECT_EQ(searching, 50);
  EXPECT_EQ(perFrame.back(), 0) << "the plan is set and launched in the frame after the search";
  EXPECT_FALSE(stepped->CurrentFlightPlan.Empty());
}

}  // namespace quor::testing::lander
