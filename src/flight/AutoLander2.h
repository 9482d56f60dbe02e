#pragma once

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/BaseComponent.h"
#include "flight/Lander.h"
#include "flight/SearchRandom.h"

namespace quor {
class Collider;
}
class FlightPlans;

// A developer autopilot on a lander that plans a whole flight before the launch: a short
// list of thrust segments, scored by a closed-form simulation of the flight against the
// world's colliders (no body moves), improved by a seeded search, then replayed into the
// player input one physics step at a time. The search runs within one frame.
class AutoLander2 : public BaseComponent {
 public:
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // One segment of a plan.
  struct Thrust {
    bool Left = false;
    bool Right = false;
    int Frames = 0;

    Thrust() = default;
    Thrust(int frames, bool left, bool right) : Left(left), Right(right), Frames(frames) {}
    bool SameKind(const Thrust& o) const { return Left == o.Left && Right == o.Right; }
    bool operator==(const Thrust&) const = default;
    void Fields(quor::FieldVisitor& f);
  };

  // The outcome of one evaluation.
  struct FlightPlanResult {
    float Distance = 0.0f;
    float Velocity = 0.0f;
    int Fuel = 0;
    float CollideTime = Infinity;
    float GrabDistance = 0.0f;
    glm::vec3 MeanPosition{0.0f};
    float FreefallTime = 0.0f;
    glm::vec3 StartPosition{0.0f};
    glm::vec3 StartVelocity{0.0f};
    glm::vec3 TargetPosition{0.0f};

    bool Collides() const { return CollideTime < Infinity; }
    void Fields(quor::FieldVisitor& f);
  };

  // Segments and result are shared between plans and never change once a plan holds them:
  // every change builds a new array.
  struct FlightPlan {
    std::shared_ptr<const std::vector<Thrust>> Thrusts;
    std::shared_ptr<const FlightPlanResult> Result;

    FlightPlan() = default;
    explicit FlightPlan(std::vector<Thrust> thrusts)
        : Thrusts(std::make_shared<const std::vector<Thrust>>(std::move(thrusts))) {}
    const std::vector<Thrust>& Segments() const;
    int Count() const { return static_cast<int>(Segments().size()); }
    bool Empty() const { return !Thrusts; }
  };

  enum class Strategy { Evolve = 0, EvolveEach = 1, OptimizeRandom = 2, EvaluateCurrent = 3, PlayRecorded = 4 };
  enum class Mutation { RandomDirection = 0, RandomKeepDirection = 1, AddThrust = 2 };

  // Evaluation and cost.
  float TargetHeightOffset = 0.6f;
  glm::vec3 OnTargetDistance{0.9f, 0.1f, 0.0f};
  float TargetSpeedFactor = 0.95f;
  float ColliderFactor = 1.1f;
  bool CheckCollisions = true;
  bool UseFreefallAtFlightPlanEnd = true;
  int TargetFuel = 0;
  glm::vec3 TargetMean{0.0f};
  float CostFuelFactor = 1.0f;
  float CostDistanceBase = 1000.0f;
  float CostDistanceFactor = 100.0f;
  float CostVelocityBase = 1000.0f;
  float CostVelocityFactor = 100.0f;
  float CostGrabBase = 1000.0f;
  float CostGrabFactor = 10.0f;
  float CostCollision = 1000000.0f;
  float CostMeanFactor = 50.0f;

  // Search.
  Strategy CurrentStrategy = Strategy::OptimizeRandom;
  Mutation CurrentMutation = Mutation::RandomDirection;
  int MaxSteps = 70;
  int Tries = 1;
  int MutationsPerStep = 7;
  int CrossoversPerStep = 0;
  int MutationRange = 4;
  int PopulationSize = 15;
  bool EvolveUseBasePlans = true;
  bool EvolveUseEmptyPlan = false;
  bool AutoGrabCoin = false;
  bool Launch = true;
  int Seed = 0;
  bool GenerateSeed = false;
  std::shared_ptr<FlightPlans> RecordedFlightPlans;

  FlightPlan CurrentFlightPlan;
  std::array<FlightPlan, 7> BaseFlightPlans;

  AutoLander2();

  // Runs before the Lander.
  int Order() const override { return Lander::RunOrder - 10; }
  void Fields(quor::FieldVisitor& f) override;
  void OnFrame() override;
  void OnPhysicsStep() override;

  void Init();
  glm::vec3 TargetOffset() const;
  // The target point of a flight leaving platform n.
  glm::vec3 TargetFor(int platform) const;
  static glm::vec3 Acceleration(const Lander& lander, const Thrust& thrust);
  FlightPlanResult GetFlightPlanResult(const Lander& lander, const glm::vec3& startPosition, const FlightPlan& plan,
                                       const glm::vec3& target, const quor::Collider* grab, bool draw = false) const;
  // Lower is better; not a number counts as the worst.
  float FlightPlanCost(const FlightPlanResult& result) const;
  float FlightPlanCost(const FlightPlan& plan) const;
  // Whether a plan is strictly cheaper than another; never when either cost is not a number.
  bool Cheaper(const FlightPlan& a, const FlightPlan& b) const;

  // Runs the strategy Tries times, keeps the cheapest as the current plan and launches.
  // False when the strategy cannot run (nothing is launched then).
  bool Optimize(Lander& lander, const glm::vec3& target, const quor::Collider* grab);
  FlightPlan GetBestFlightPlan(const Lander& lander, const glm::vec3& target, const quor::Collider* grab);
  FlightPlan GetBestFlightPlanEvolve(const Lander& lander, const glm::vec3& target, const quor::Collider* grab);
  FlightPlan GetBestFlightPlanEvolveEach(const Lander& lander, const glm::vec3& target, const quor::Collider* grab);
  FlightPlan OptimizeRandom(const Lander& lander, const glm::vec3& startPosition, FlightPlan plan,
                            const glm::vec3& target, const quor::Collider* grab);
  void OptimizeEvolveStep(const Lander& lander, const glm::vec3& startPosition, std::vector<FlightPlan>& plans,
                          const glm::vec3& target, const quor::Collider* grab);
  FlightPlan GetBestPlanInList(const std::vector<FlightPlan>& plans) const;

  FlightPlan Mutate(const FlightPlan& plan);
  FlightPlan MutateRandomDirection(const FlightPlan& plan);
  FlightPlan MutateRandomKeepDirection(const FlightPlan& plan);
  FlightPlan MutateAddThrust(const FlightPlan& plan);
  static FlightPlan AddPlanDirection(const FlightPlan& plan, const std::vector<int>& direction, int factor);
  static FlightPlan RemoveThrust(const FlightPlan& plan, int index);
  static FlightPlan Crossover(const FlightPlan& first, const FlightPlan& second);
  // The segment flown at physics step n of the flight (1 for the first); none past the end.
  static const Thrust* SegmentAt(const FlightPlan& plan, int step);

  // The search's generator; tests put a scripted one in its place.
  void SetRandom(std::unique_ptr<SearchRandom> generator) { random = std::move(generator); }
  int FrameCount() const { return frameCount; }
  // Evaluations run so far.
  int Evaluations() const { return evaluations; }
  // Real seconds the last search took.
  double LastSearchSeconds() const { return lastSearchSeconds; }
  // The coin a flight from the lander to the target should pass through, or none.
  static const quor::Collider* FindCoin(const Lander& lander, const glm::vec3& target);

 protected:
  // Whether an overlapping collider makes the path a collision.
  virtual bool CountsAsCollision(const quor::Collider& collider) const;
  // The strategy's plan, or none when it cannot run.
  bool RunStrategy(const Lander& lander, const glm::vec3& target, const quor::Collider* grab, FlightPlan& out);
  // Stores the plan as the one to fly, logs it and launches when asked to.
  void Fly(Lander& lander, const FlightPlan& plan, double seconds);
  FlightPlan Evaluated(const Lander& lander, const glm::vec3& startPosition, const FlightPlan& plan,
                       const glm::vec3& target, const quor::Collider* grab) const;
  SearchRandom& Rng();
  void NewRandom();

  int frameCount = 0;
  std::unique_ptr<SearchRandom> random;
  glm::vec3 platformOffset{0.0f};
  bool init = false;
  // A search is done and only its launch is pending (the launch gate refused it).
  bool launchPending = false;
  double lastSearchSeconds = 0.0;
  mutable int evaluations = 0;
  // The lander of the running search, for mutations that evaluate.
  const Lander* searchLander_ = nullptr;
};

// The recorded flights of the authoring tools: for each entry, the platform it leaves from and
// its plan with the result stored at recording.
struct FlightPlanSave {
  struct Recorded {
    std::vector<AutoLander2::Thrust> Thrusts;
    AutoLander2::FlightPlanResult Result;
    void Fields(quor::FieldVisitor& f);
  };
  int Platform = 0;
  Recorded FlightPlan;

  AutoLander2::FlightPlan Plan() const;
  void Fields(quor::FieldVisitor& f);
};

// The authored asset of recorded flights (data/resources/<name>.json).
class FlightPlans {
 public:
  std::vector<FlightPlanSave> List;
  void Fields(quor::FieldVisitor& f);
};
