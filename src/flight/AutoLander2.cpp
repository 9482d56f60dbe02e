/*
 * Searches for a whole flight while the lander rests on a platform, then replays it step by step.
 * OnFrame finds the target and perhaps a coin and calls Optimize, which runs RunStrategy up to
 * Tries times and hands the cheapest plan to Fly. The random and evolving strategies alter thrust
 * lists with Mutate or Crossover, measure them through Evaluated and GetFlightPlanResult and
 * compare them by FlightPlanCost. Fly stores CurrentFlightPlan, resets frameCount and launches if
 * asked to; OnPhysicsStep then turns the plan into thruster input. A plan without a Result has
 * infinite cost, so it must be evaluated before it can compete.
 */
#include "flight/AutoLander2.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/DebugDraw.h"
#include "core/Game.h"
#include "core/GameInput.h"
#include "flight/AutoLander.h"
#include "flight/AutopilotWorld.h"
#include "flight/Bounce.h"
#include "flight/Trajectory.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"
#include "world/Coin.h"
#include "world/Floor.h"
#include "world/Platform.h"

QUOR_COMPONENT(AutoLander2);

namespace {

// Colliders examined per simulated step.
constexpr int OverlapBuffer = 10;
// Steps tested together, and the colliders looked at around them.
constexpr int RunLength = 16;
constexpr int WideBuffer = 32;
// A free-fall tail longer than this never ends near the target.
constexpr float LongestFreefall = 20.0f;

using Thrust = AutoLander2::Thrust;
using FlightPlan = AutoLander2::FlightPlan;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", value);
  return text;
}

std::string ColorText(const glm::vec4& c) {
  char text[64];
  std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
  return text;
}

const std::vector<Thrust>& NoSegments() {
  static const std::vector<Thrust> none;
  return none;
}

Thrust Coast(int frames) { return {frames, false, false}; }
Thrust Left(int frames) { return {frames, true, false}; }
Thrust Right(int frames) { return {frames, false, true}; }
Thrust Both(int frames) { return {frames, true, true}; }

// The kinds a mutation draws: 0 both, 1 coast, 2 right, 3 left.
Thrust OfKind(int kind, int frames) {
  switch (kind) {
    case 0: return Both(frames);
    case 2: return Right(frames);
    case 3: return Left(frames);
    default: return Coast(frames);
  }
}

// The lander's collision shape: its capsule, else its first collider.
const quor::Collider* Shape(const Lander& lander) {
  if (const auto* capsule = lander.GetComponent<quor::CapsuleCollider>()) return capsule;
  return lander.GetComponent<quor::Collider>();
}

}  // namespace

void AutoLander2::Thrust::Fields(quor::FieldVisitor& f) {
  f("Left", Left);
  f("Right", Right);
  f("Frames", Frames);
}

void AutoLander2::FlightPlanResult::Fields(quor::FieldVisitor& f) {
  f("Distance", Distance);
  f("Velocity", Velocity);
  f("Fuel", Fuel);
  f("CollideTime", CollideTime);
  f("GrabDistance", GrabDistance);
  f("MeanPosition", MeanPosition);
  f("FreefallTime", FreefallTime);
  f("StartPosition", StartPosition);
  f("StartVelocity", StartVelocity);
  f("TargetPosition", TargetPosition);
}

const std::vector<Thrust>& AutoLander2::FlightPlan::Segments() const { return Thrusts ? *Thrusts : NoSegments(); }

void FlightPlanSave::Recorded::Fields(quor::FieldVisitor& f) {
  f("Thrusts", Thrusts);
  f("Result", Result);
}

void FlightPlanSave::Fields(quor::FieldVisitor& f) {
  f("Platform", Platform);
  f("FlightPlan", FlightPlan);
}

void FlightPlans::Fields(quor::FieldVisitor& f) { f("List", List); }

// The recorded result is taken over without a new evaluation, so the plan keeps the measures it
// was saved with, wherever the lander starts now.
AutoLander2::FlightPlan FlightPlanSave::Plan() const {
  AutoLander2::FlightPlan plan(FlightPlan.Thrusts);
  plan.Result = std::make_shared<const AutoLander2::FlightPlanResult>(FlightPlan.Result);
  return plan;
}

// Starting points for the search, with lengths in physics steps: the first plan lasts 16 + 33 +
// 190 + 40 = 279 steps. The searches change copies, so these thrust lists stay as they are.
AutoLander2::AutoLander2()
    : BaseFlightPlans{
          FlightPlan({Right(16), Left(33), Coast(190), Both(40)}),
          FlightPlan({Left(30), Right(20), Coast(180), Right(20), Both(40)}),
          FlightPlan({Left(15), Coast(145), Both(55), Left(27)}),
          FlightPlan({Coast(100), Left(29), Both(51), Coast(126), Both(52)}),
          FlightPlan({Both(10), Left(13), Coast(135), Left(20), Coast(60), Both(37)}),
          FlightPlan({Left(30), Both(10), Coast(130), Left(20), Coast(60), Right(40)}),
          FlightPlan({Coast(114), Right(20), Left(33), Coast(20), Both(60)}),
      } {}

void AutoLander2::Fields(quor::FieldVisitor& f) {
  BaseComponent::Fields(f);
  f("TargetHeightOffset", TargetHeightOffset);
  f("OnTargetDistance", OnTargetDistance);
  f("TargetSpeedFactor", TargetSpeedFactor);
  f("ColliderFactor", ColliderFactor);
  f("CheckCollisions", CheckCollisions);
  f("UseFreefallAtFlightPlanEnd", UseFreefallAtFlightPlanEnd);
  f("TargetFuel", TargetFuel);
  f("TargetMean", TargetMean);
  f("CostFuelFactor", CostFuelFactor);
  f("CostDistanceBase", CostDistanceBase);
  f("CostDistanceFactor", CostDistanceFactor);
  f("CostVelocityBase", CostVelocityBase);
  f("CostVelocityFactor", CostVelocityFactor);
  f("CostGrabBase", CostGrabBase);
  f("CostGrabFactor", CostGrabFactor);
  f("CostCollision", CostCollision);
  f("CostMeanFactor", CostMeanFactor);
  f("CurrentStrategy", CurrentStrategy);
  f("CurrentMutation", CurrentMutation);
  f("MaxSteps", MaxSteps);
  f("Tries", Tries);
  f("MutationsPerStep", MutationsPerStep);
  f("CrossoversPerStep", CrossoversPerStep);
  f("MutationRange", MutationRange);
  f("PopulationSize", PopulationSize);
  f("EvolveUseBasePlans", EvolveUseBasePlans);
  f("EvolveUseEmptyPlan", EvolveUseEmptyPlan);
  f("AutoGrabCoin", AutoGrabCoin);
  f("Launch", Launch);
  f("Seed", Seed);
  f("GenerateSeed", GenerateSeed);
  f("RecordedFlightPlans", RecordedFlightPlans);
}

// ---- Target --------------------------------------------------------------------------------------

void AutoLander2::Init() {
  platformOffset = AutopilotWorld::PlatformTopOffset();
  init = true;
}

glm::vec3 AutoLander2::TargetOffset() const { return platformOffset + glm::vec3(0.0f, TargetHeightOffset, 0.0f); }

glm::vec3 AutoLander2::TargetFor(int platform) const {
  return AutopilotWorld::NextPlatformPosition(platform) + TargetOffset();
}

// The box runs from lander to target with 2 to spare at both ends: 20 apart gives a half width of
// 12. The first coin the query lists is taken, not the nearest, and colliders beyond the 10 the
// buffer holds are not looked at.
const quor::Collider* AutoLander2::FindCoin(const Lander& lander, const glm::vec3& target) {
  const glm::vec3 from = lander.GetTransform().Position();
  // The absolute value: near the loop's end the target may lie behind the lander.
  const glm::vec3 half(std::abs(target.x - from.x) * 0.5f + 2.0f, 30.0f, 1.0f);
  std::array<quor::Collider*, OverlapBuffer> hits{};
  const int n = quor::Physics::OverlapBox((target + from) * 0.5f, half, hits);
  for (int i = 0; i < n; ++i) {
    if (hits[i] && hits[i]->GetObject().GetComponent<Coin>()) return hits[i];
  }
  return nullptr;
}

// ---- Frame: when to search -----------------------------------------------------------------------

void AutoLander2::OnFrame() {
  Lander* lander = AutopilotWorld::LiveLander();
  if (!lander || !Game::Instance().Ready) return;
  if (!init) Init();
  Game& game = Game::Instance();
  GameInput* input = GameInput::HasInstance() ? &GameInput::Instance() : nullptr;
  // In flight, or when a launch was asked for by input, the request is cleared and no search runs.
  // Clearing launchPending here makes the next rest on a platform start with a new search.
  if (!game.OnPlatform || (input && input->Launch)) {
    if (input) input->Launch = false;
    launchPending = false;
    return;
  }
  // The last search stands while the launch gate refuses it: only the launch is tried again.
  if (launchPending) {
    // Launch can leave the lander on the platform, so the flag follows OnPlatform and the call is
    // repeated in the next frame.
    lander->Launch();
    launchPending = game.OnPlatform;
    return;
  }
  const glm::vec3 target = TargetFor(AutopilotWorld::LanderPlatform());
  const quor::Collider* grab = AutoGrabCoin ? FindCoin(*lander, target) : nullptr;
  // With Launch switched off nothing sets launchPending, so this runs again in each frame spent
  // resting.
  Optimize(*lander, target, grab);
}

// ---- Physics step: replay ------------------------------------------------------------------------

const AutoLander2::Thrust* AutoLander2::SegmentAt(const FlightPlan& plan, int step) {
  // Steps count from 1, and a segment includes its last step: with Right 16 then Left 33, step 16
  // is Right, 17 and 49 are Left and 50 gives null. A segment of zero frames is passed over.
  int remaining = step;
  for (const Thrust& segment : plan.Segments()) {
    if (segment.Frames >= remaining) return &segment;
    remaining -= segment.Frames;
  }
  return nullptr;
}

void AutoLander2::OnPhysicsStep() {
  if (!Game::HasInstance()) return;
  Game& game = Game::Instance();
  Lander* lander = game.CurrentLander.Get();
  if (!lander || game.OnPlatform || CurrentFlightPlan.Empty()) return;
  const Thrust* segment = SegmentAt(CurrentFlightPlan, frameCount);
  if (GameInput::HasInstance()) {
    GameInput& input = GameInput::Instance();
    // Past the end of the plan the segment is null, which switches both thrusters off for the rest
    // of the fall.
    input.Left = segment && segment->Left;
    input.Right = segment && segment->Right;
  }
  lander->UpdateNow();
  ++frameCount;
}

// ---- Evaluation and cost -------------------------------------------------------------------------

glm::vec3 AutoLander2::Acceleration(const Lander& lander, const Thrust& thrust) {
  return lander.Acceleration(thrust.Left, thrust.Right);
}

bool AutoLander2::CountsAsCollision(const quor::Collider& collider) const {
  const quor::Object& object = collider.GetObject();
  // Bounce is also looked for in the parents, so a child collider of such an object counts.
  // Platforms count as well, unlike in AutoLander.
  return object.GetComponent<Floor>() || object.GetComponentInParent<Bounce>(true) || object.GetComponent<Platform>();
}

// Measures a plan without weighing it. Segments are chained: the trajectory of one starts at the
// position and velocity where the one before ended, and the first starts with LaunchForce as its
// velocity. Along the way path samples feed the collision test, the coin distance and the mean
// position; the end state gives Distance and Velocity.
AutoLander2::FlightPlanResult AutoLander2::GetFlightPlanResult(const Lander& lander, const glm::vec3& startPosition,
                                                               const FlightPlan& plan, const glm::vec3& target,
                                                               const quor::Collider* grab, bool draw) const {
  ++evaluations;
  FlightPlanResult r;
  r.CollideTime = Infinity;
  // Without a coin the distance is zero and costs nothing; with one it starts at infinity and
  // shrinks to the closest sample.
  r.GrabDistance = grab ? Infinity : 0.0f;
  r.StartPosition = startPosition;
  r.StartVelocity = lander.LaunchForce;
  r.TargetPosition = target;

  const quor::Collider* shape = Shape(lander);
  glm::vec3 half(0.0f), offset(0.0f);
  if (shape) {
    const quor::Bounds bounds = shape->GetBounds();
    half = bounds.Extents * ColliderFactor;
    offset = bounds.Center - lander.GetTransform().Position();
  }
  const auto* capsule = dynamic_cast<const quor::CapsuleCollider*>(shape);
  const uint32_t mask = quor::Layers::Everything & ~quor::Layers::Mask({"Lander", "ExplodedCharacter", "LanderTest"});
  const uint32_t coinMask = quor::Layers::Mask({"Coin"});
  std::array<quor::Collider*, OverlapBuffer> hits{};
  std::array<quor::Collider*, WideBuffer> wide{};
  const float s = quor::Time::FixedDeltaTime();
  const float drag = lander.Rigidbody ? lander.Rigidbody->Drag() : 0.0f;

  glm::vec3 p = startPosition, v = lander.LaunchForce, sum(0.0f), collidedAt(0.0f);
  int count = 0;
  const std::vector<Thrust>& segments = plan.Segments();
  const size_t n = segments.size();
  // One extra round past the last segment adds the free fall to the target height. A plan with no
  // segments consists of that round alone.
  for (size_t i = 0; i < n || (i == n && UseFreefallAtFlightPlanEnd); ++i) {
    const bool tail = i == n;
    const Thrust segment = tail ? Coast(1) : segments[i];
    const Trajectory trajectory(p, v, drag, Acceleration(lander, segment));
    // Fuel counts steps with thrust, and both thrusters cost the same as one: Right 16, Left 33,
    // Coast 190, Both 40 uses 89.
    if (segment.Left || segment.Right) r.Fuel += segment.Frames;
    float duration = static_cast<float>(segment.Frames) * s;
    if (tail) {
      const float t = trajectory.TimeToHeight(target.y);
      // Written so that a time that is not a number drops the tail too.
      const bool reaches = t <= LongestFreefall && std::abs(trajectory.Position(t).y - target.y) <= OnTargetDistance.y;
      // Without a usable fall p and v stay at the end of the last segment, and the plan is judged
      // there.
      if (!reaches) break;
      r.FreefallTime = duration = t;
    }
    glm::vec3 position = trajectory.Position(0.0f), velocity = trajectory.Velocity(0.0f);
    // The steps are tested a run at a time: one query for the box around a run's boxes tells
    // whether anything that matters lies near it, and only then is each step queried. A
    // collider overlapping one step's box overlaps the run's box, so the answer is the same.
    std::array<glm::vec3, RunLength> run;
    std::array<float, RunLength> runTimes;
    int filled = 0;
    auto testRun = [&] {
      // After the first collision no further run is tested, so a coin behind the obstacle does not
      // lower GrabDistance.
      if (filled == 0 || !CheckCollisions || r.Collides()) {
        filled = 0;
        return;
      }
      glm::vec3 lo = run[0], hi = run[0];
      for (int k = 1; k < filled; ++k) {
        lo = glm::min(lo, run[k]);
        hi = glm::max(hi, run[k]);
      }
      // The midpoint of the corners, and half their spread plus the box's own half size, cover the
      // boxes of the run: samples from x 2 to 5 with half width 0.5 give centre 3.5 and half width
      // 2, so 1.5 to 5.5.
      const int near = quor::Physics::OverlapBox((lo + hi) * 0.5f + offset, (hi - lo) * 0.5f + half, wide,
                                                 glm::quat(1, 0, 0, 0), mask);
      // A full buffer may hide what matters.
      bool matters = near == static_cast<int>(wide.size());
      for (int h = 0; h < near && !matters; ++h) matters = wide[h] && (CountsAsCollision(*wide[h]) || wide[h] == grab);
      for (int k = 0; k < filled && !r.Collides(); ++k) {
        const glm::vec3& at = run[k];
        if (grab) r.GrabDistance = std::min(r.GrabDistance, glm::distance(grab->GetTransform().Position(), at));
        if (!matters) continue;
        const int found = quor::Physics::OverlapBox(at + offset, half, hits, glm::quat(1, 0, 0, 0), mask);
        for (int h = 0; h < found; ++h) {
          const quor::Collider* other = hits[h];
          if (!other) continue;
          if (CountsAsCollision(*other) && runTimes[k] < r.CollideTime) {
            r.CollideTime = runTimes[k];
            collidedAt = at;
          }
          // The box is only a first test; the capsule decides whether the coin is really taken,
          // and then the distance drops to zero and its cost vanishes. A lander without a capsule
          // keeps the centre distance.
          if (other == grab && capsule) {
            const glm::vec3 centre = at + capsule->Center();
            const glm::vec3 reach(0.0f, capsule->Height() * 0.5f, 0.0f);
            if (quor::Physics::CheckCapsule(centre - reach, centre + reach, capsule->Radius(), coinMask)) {
              r.GrabDistance = 0.0f;
            }
          }
        }
      }
      filled = 0;
    };
    for (float m = 0.0f; m <= duration; m += s) {
      trajectory.Step(position, velocity);
      sum += position;
      ++count;
      run[filled] = position;
      runTimes[filled] = m;
      if (++filled == RunLength) testRun();
    }
    // Tests what is left after the last full run; 40 samples leave 8.
    testRun();
    // Computed from the segment's start and its exact duration, not from the sampled position, so
    // the samples do not shift where the next segment begins.
    p = trajectory.Position(duration);
    v = trajectory.Velocity(duration);
    if (draw) {
      const glm::vec4 color = AutoLander::KindColor(segment.Left, segment.Right);
      trajectory.DebugDraw(duration, s, color);
      quor::Log::Info("Draw " + Number(duration) + " " + ColorText(color));
    }
  }
  if (draw && r.Collides()) DebugDraw::Cross(collidedAt, {1.0f, 0.0f, 0.0f, 1.0f});

  const float missX = std::max(std::abs(p.x - target.x) - OnTargetDistance.x, 0.0f);
  const float missY = std::max(std::abs(p.y - target.y) - OnTargetDistance.y, 0.0f);
  // A sideways miss weighs a hundred times a miss in height: 0.03 across and 4 in height give the
  // length of (3, 4), which is 5. Inside both tolerances the distance is exactly zero.
  r.Distance = glm::length(glm::vec2(100.0f * missX, missY));
  // Only the speed above the threshold counts, so a still slower arrival is not rewarded further.
  r.Velocity = std::max(0.0f, glm::length(v) - lander.FallingFastMinThreshold * TargetSpeedFactor);
  r.MeanPosition = count > 0 ? sum / static_cast<float>(count) : startPosition;
  return r;
}

float AutoLander2::FlightPlanCost(const FlightPlanResult& r) const {
  // A term that is not a number would pass its "> 0" test as 0 and look perfect.
  const float terms[] = {r.Distance, r.Velocity, r.GrabDistance, r.MeanPosition.x, r.MeanPosition.y, r.MeanPosition.z};
  for (float term : terms) {
    if (std::isnan(term)) return Infinity;
  }
  // Using less than TargetFuel costs as much as using more.
  float cost = std::abs(static_cast<float>(r.Fuel - TargetFuel)) * CostFuelFactor;
  // The base is added as soon as a requirement is missed, so with a positive base even a tiny miss
  // costs clearly more than none.
  if (r.Distance > 0.0f) cost += CostDistanceBase + r.Distance * CostDistanceFactor;
  if (r.Velocity > 0.0f) cost += CostVelocityBase + r.Velocity * CostVelocityFactor;
  if (r.GrabDistance > 0.0f) cost += r.GrabDistance * CostGrabFactor + CostGrabBase;
  if (r.Collides()) cost += CostCollision;
  // A zero TargetMean switches this term off.
  if (TargetMean != glm::vec3(0.0f)) cost += glm::distance(TargetMean, r.MeanPosition) * CostMeanFactor;
  // Not a number would never compare cheaper nor dearer; it is the worst plan instead.
  return std::isnan(cost) ? Infinity : cost;
}

float AutoLander2::FlightPlanCost(const FlightPlan& plan) const {
  return plan.Result ? FlightPlanCost(*plan.Result) : Infinity;
}

// Strictly cheaper: on equal cost the callers keep the plan they already have.
bool AutoLander2::Cheaper(const FlightPlan& a, const FlightPlan& b) const { return FlightPlanCost(a) < FlightPlanCost(b); }

AutoLander2::FlightPlan AutoLander2::Evaluated(const Lander& lander, const glm::vec3& startPosition,
                                               const FlightPlan& plan, const glm::vec3& target,
                                               const quor::Collider* grab) const {
  // The argument is left as it is; the copy gets a new result, which later copies of it share
  // instead of measuring again.
  FlightPlan evaluated = plan;
  evaluated.Result = std::make_shared<const FlightPlanResult>(GetFlightPlanResult(lander, startPosition, plan, target, grab));
  return evaluated;
}

// ---- Search --------------------------------------------------------------------------------------

SearchRandom& AutoLander2::Rng() {
  // Creates the generator on first use, so a mutation also works before a search has made one.
  if (!random) NewRandom();
  return *random;
}

void AutoLander2::NewRandom() {
  random = std::make_unique<SearchRandom>(GenerateSeed ? SearchRandom::ClockSeed() : static_cast<uint64_t>(Seed));
}

bool AutoLander2::Optimize(Lander& lander, const glm::vec3& target, const quor::Collider* grab) {
  const auto started = std::chrono::steady_clock::now();
  // Made once for the search and not per try: the tries draw on from one sequence and can differ,
  // while a fixed Seed repeats the whole search.
  NewRandom();
  // A base plan carrying a result from another start or target would not be measured again.
  for (FlightPlan& base : BaseFlightPlans) base.Result.reset();
  FlightPlan best;
  bool found = false;
  for (int i = 0; i < Tries; ++i) {
    FlightPlan outcome;
    if (!RunStrategy(lander, target, grab, outcome)) return false;
    if (!found || Cheaper(outcome, best)) best = outcome;
    found = true;
  }
  if (!found || !best.Result) {
    quor::Log::Error("The flight plan search ran no try");
    return false;
  }
  Fly(lander, best, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  return true;
}

void AutoLander2::Fly(Lander& lander, const FlightPlan& plan, double seconds) {
  lastSearchSeconds = seconds;
  const FlightPlanResult& r = *plan.Result;
  quor::Log::Info("D=" + Number(r.Distance) + " V=" + Number(r.Velocity) + " F=" + std::to_string(r.Fuel) +
                  (r.Collides() ? "X" : "") + " G=" + Number(r.GrabDistance) + " T=" + Number(seconds) + "s");
  CurrentFlightPlan = plan;
  // Starts at 1, since SegmentAt counts steps from there.
  frameCount = 1;
  if (!Launch) return;
  lander.Launch();
  // Still being on the platform means that the launch did not happen; OnFrame then tries only the
  // launch again.
  launchPending = Game::HasInstance() && Game::Instance().OnPlatform;
}

bool AutoLander2::RunStrategy(const Lander& lander, const glm::vec3& target, const quor::Collider* grab,
                              FlightPlan& out) {
  switch (CurrentStrategy) {
    case Strategy::Evolve: out = GetBestFlightPlanEvolve(lander, target, grab); break;
    case Strategy::EvolveEach: out = GetBestFlightPlanEvolveEach(lander, target, grab); break;
    case Strategy::OptimizeRandom: out = GetBestFlightPlan(lander, target, grab); break;
    case Strategy::EvaluateCurrent:
      if (CurrentFlightPlan.Empty()) {
        quor::Log::Error("EvaluateCurrent needs a flight plan to evaluate");
        return false;
      }
      // The stored result may come from another start, so the plan is measured again from here.
      out = Evaluated(lander, lander.GetTransform().Position(), CurrentFlightPlan, target, grab);
      break;
    case Strategy::PlayRecorded: {
      const int platform = AutopilotWorld::LanderPlatform();
      const FlightPlanSave* save = nullptr;
      if (RecordedFlightPlans) {
        for (const FlightPlanSave& s : RecordedFlightPlans->List) {
          if (s.Platform == platform) {
            save = &s;
            break;
          }
        }
      }
      if (!save) {
        quor::Log::Error("No recorded flight plan for platform " + std::to_string(platform));
        return false;
      }
      out = save->Plan();
      break;
    }
  }
  // An empty plan with a result counts as an answer; one with neither thrusts nor result fails.
  return !out.Empty() || out.Result;
}

// Climbs from the base plans separately, so one start stuck in a poor optimum does not hold back
// the others.
AutoLander2::FlightPlan AutoLander2::GetBestFlightPlan(const Lander& lander, const glm::vec3& target,
                                                       const quor::Collider* grab) {
  const glm::vec3 start = lander.GetTransform().Position();
  std::vector<FlightPlan> climbed;
  for (const FlightPlan& base : BaseFlightPlans) climbed.push_back(OptimizeRandom(lander, start, base, target, grab));
  return GetBestPlanInList(climbed);
}

AutoLander2::FlightPlan AutoLander2::GetBestFlightPlanEvolve(const Lander& lander, const glm::vec3& target,
                                                             const quor::Collider* grab) {
  const glm::vec3 start = lander.GetTransform().Position();
  std::vector<FlightPlan> population;
  if (EvolveUseBasePlans) population.assign(BaseFlightPlans.begin(), BaseFlightPlans.end());
  // The empty plan lets the search build a flight from nothing, which MutateAddThrust can do; the
  // other mutations only change the lengths of existing segments.
  if (EvolveUseEmptyPlan) population.push_back(FlightPlan(std::vector<Thrust>{}));
  if (population.empty()) {
    quor::Log::Error("Evolve has no plan to start from");
    return {};
  }
  for (int step = 0; step < MaxSteps; ++step) OptimizeEvolveStep(lander, start, population, target, grab);
  // Without a generation the first member may not be evaluated yet.
  return population.front().Result ? population.front() : Evaluated(lander, start, population.front(), target, grab);
}

AutoLander2::FlightPlan AutoLander2::GetBestFlightPlanEvolveEach(const Lander& lander, const glm::vec3& target,
                                                                 const quor::Collider* grab) {
  const glm::vec3 start = lander.GetTransform().Position();
  std::vector<FlightPlan> winners;
  // A population per base plan keeps a strong start from pushing the others out before they have
  // improved.
  for (const FlightPlan& base : BaseFlightPlans) {
    std::vector<FlightPlan> population{base};
    for (int step = 0; step < MaxSteps; ++step) OptimizeEvolveStep(lander, start, population, target, grab);
    winners.push_back(population.front().Result ? population.front()
                                                : Evaluated(lander, start, population.front(), target, grab));
  }
  return GetBestPlanInList(winners);
}

AutoLander2::FlightPlan AutoLander2::OptimizeRandom(const Lander& lander, const glm::vec3& startPosition,
                                                    FlightPlan plan, const glm::vec3& target,
                                                    const quor::Collider* grab) {
  searchLander_ = &lander;
  plan = Evaluated(lander, startPosition, plan, target, grab);
  // A child replaces the plan only when cheaper, so the cost never rises from step to step.
  for (int step = 0; step < MaxSteps; ++step) {
    FlightPlan child = Evaluated(lander, startPosition, Mutate(plan), target, grab);
    if (Cheaper(child, plan)) plan = std::move(child);
  }
  return plan;
}

void AutoLander2::OptimizeEvolveStep(const Lander& lander, const glm::vec3& startPosition,
                                     std::vector<FlightPlan>& plans, const glm::vec3& target,
                                     const quor::Collider* grab) {
  if (plans.empty()) return;
  // MutateRandomKeepDirection evaluates its own candidates and takes the lander from here.
  searchLander_ = &lander;
  // Survivors of the last generation bring their result along and are not measured again.
  for (FlightPlan& member : plans) {
    if (!member.Result) member = Evaluated(lander, startPosition, member, target, grab);
  }
  // Returns a copy, because the push_back that follows may move the vector's elements. The size is
  // read at each call, so children made earlier in this step can become parents too.
  auto pick = [&] { return plans[static_cast<size_t>(Rng().Next(0, static_cast<int>(plans.size())))]; };
  for (int i = 0; i < MutationsPerStep; ++i) plans.push_back(Evaluated(lander, startPosition, Mutate(pick()), target, grab));
  for (int i = 0; i < CrossoversPerStep; ++i) {
    // Two statements fix the order of the draws; as arguments of one call they could be evaluated
    // in either order, and a seed might not reproduce the search.
    const FlightPlan first = pick();
    const FlightPlan second = pick();
    plans.push_back(Evaluated(lander, startPosition, Crossover(first, second), target, grab));
  }
  // Stable, so that equal costs keep their order and a seed reproduces the search.
  std::vector<std::pair<float, FlightPlan>> ranked;
  ranked.reserve(plans.size());
  for (FlightPlan& member : plans) ranked.emplace_back(FlightPlanCost(member), std::move(member));
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  plans.clear();
  for (auto& [cost, member] : ranked) {
    // Parents and children compete together, so the cheapest plan so far stays in. PopulationSize
    // must be at least 1, as the callers read the front.
    if (static_cast<int>(plans.size()) >= PopulationSize) break;
    plans.push_back(std::move(member));
  }
}

AutoLander2::FlightPlan AutoLander2::GetBestPlanInList(const std::vector<FlightPlan>& plans) const {
  if (plans.empty()) return {};
  const FlightPlan* best = &plans.front();
  for (const FlightPlan& plan : plans) {
    if (Cheaper(plan, *best)) best = &plan;
  }
  return *best;
}

// ---- Mutations -----------------------------------------------------------------------------------

AutoLander2::FlightPlan AutoLander2::Mutate(const FlightPlan& plan) {
  switch (CurrentMutation) {
    case Mutation::RandomKeepDirection: return MutateRandomKeepDirection(plan);
    case Mutation::AddThrust: return MutateAddThrust(plan);
    case Mutation::RandomDirection: break;
  }
  return MutateRandomDirection(plan);
}

// Draws one offset per segment; the upper bound of Next is exclusive, hence the + 1 to reach
// MutationRange itself. The thruster kinds and their order stay as they were.
AutoLander2::FlightPlan AutoLander2::MutateRandomDirection(const FlightPlan& plan) {
  std::vector<int> direction;
  for (int i = 0; i < plan.Count(); ++i) direction.push_back(Rng().Next(-MutationRange, MutationRange + 1));
  return AddPlanDirection(plan, direction, 1);
}

AutoLander2::FlightPlan AutoLander2::MutateRandomKeepDirection(const FlightPlan& plan) {
  std::vector<int> direction;
  for (int i = 0; i < plan.Count(); ++i) direction.push_back(Rng().Next(-MutationRange, MutationRange + 1));
  const Lander* lander = searchLander_ ? searchLander_ : (Game::HasInstance() ? Game::Instance().CurrentLander.Get() : nullptr);
  // The walk needs the parent's result to know where it starts and what it aims at.
  if (!plan.Result || !lander) return AddPlanDirection(plan, direction, 1);
  // Walks on in the same direction while it gets cheaper, at most 50 times. When the first step
  // brings nothing, the parent itself is returned.
  FlightPlan current = plan;
  for (int i = 0; i < 50; ++i) {
    FlightPlan candidate = Evaluated(*lander, plan.Result->StartPosition, AddPlanDirection(current, direction, 1),
                                     plan.Result->TargetPosition, nullptr);
    if (!Cheaper(candidate, current)) break;
    current = std::move(candidate);
  }
  return current;
}

AutoLander2::FlightPlan AutoLander2::MutateAddThrust(const FlightPlan& plan) {
  std::vector<Thrust> segments = plan.Segments();
  const FlightPlanResult* r = plan.Result.get();
  // A plan that reaches its target by free fall gets that fall written out as a coast, so that
  // thrust can also be inserted after it. A fall of 0.5 seconds at a 0.02 step becomes 25 frames.
  if (r && r->Distance == 0.0f && r->FreefallTime > 0.1f) {
    const int k = static_cast<int>(std::lround(r->FreefallTime / quor::Time::FixedDeltaTime()));
    // An empty plan has no last segment to lengthen.
    if (segments.empty() || segments.back().Left || segments.back().Right) segments.push_back(Coast(k));
    else segments.back().Frames += k;
  }
  const int i = Rng().Next(0, static_cast<int>(segments.size()) + 1);
  const Thrust kind = OfKind(Rng().Next(0, 4), 5);
  auto change = [&](int at) {
    segments[at].Frames = std::max(0, segments[at].Frames + Rng().Next(-MutationRange, MutationRange + 1));
    FlightPlan changed(segments);
    return segments[at].Frames == 0 ? RemoveThrust(changed, at) : changed;
  };
  const int count = static_cast<int>(segments.size());
  // A neighbour of the same kind is made longer or shorter instead of gaining a twin: Left drawn
  // at place 1 of {Left 30, Coast 180} changes the 30.
  if (i < count && segments[i].SameKind(kind)) return change(i);
  if (i - 1 >= 0 && segments[i - 1].SameKind(kind)) return change(i - 1);
  segments.insert(segments.begin() + i, kind);
  return FlightPlan(segments);
}

AutoLander2::FlightPlan AutoLander2::AddPlanDirection(const FlightPlan& plan, const std::vector<int>& direction,
                                                      int factor) {
  std::vector<Thrust> segments = plan.Segments();
  for (size_t i = 0; i < segments.size() && i < direction.size(); ++i) {
    // Lengths stop at zero, 10 - 15 giving 0, and the segment stays in the list so that offsets
    // keep matching their segments when the direction is added again.
    segments[i].Frames = std::max(0, segments[i].Frames + factor * direction[i]);
  }
  return FlightPlan(segments);
}

// An index outside the list gives the same thrusts back, but without a result.
AutoLander2::FlightPlan AutoLander2::RemoveThrust(const FlightPlan& plan, int index) {
  std::vector<Thrust> segments = plan.Segments();
  if (index >= 0 && index < static_cast<int>(segments.size())) segments.erase(segments.begin() + index);
  return FlightPlan(segments);
}

// Joins the first half of one plan to the last half of the other. Halves round down: 5 and 3
// segments give 2 + 1 = 3, and two plans of one segment give an empty one.
AutoLander2::FlightPlan AutoLander2::Crossover(const FlightPlan& first, const FlightPlan& second) {
  const std::vector<Thrust>& a = first.Segments();
  const std::vector<Thrust>& b = second.Segments();
  std::vector<Thrust> segments(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(a.size() / 2));
  segments.insert(segments.end(), b.end() - static_cast<std::ptrdiff_t>(b.size() / 2), b.end());
  return FlightPlan(segments);
}
