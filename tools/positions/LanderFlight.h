#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace tools {

class TerrainProfile;

// The default lander and the physics settings the position lists are made for. The lander
// scenes must agree with these values, or the lists must be made again. The project's
// gravity is (0, -5): with (0, -9.81) both thrusters together barely lift the lander, it
// cannot brake a fall to a safe speed, and the gaps that one loop of 10001 platforms needs
// (about 13 units) lie mostly out of reach.
struct FlightModel {
  // The defaults with the project's gravity (data/physics.json).
  static FlightModel FromProject();

  glm::vec2 Gravity{0.0f, -5.0f};
  float Drag = 0.3f;
  float Step = 0.02f;
  glm::vec2 Launch{3.0f, 9.0f};
  glm::vec2 LeftThrust{5.0f, 5.0f};
  glm::vec2 RightThrust{-5.0f, 5.0f};
  int FuelSteps = 100;
  float FallingFastMax = 5.0f;
  float FallingFastMin = 4.7f;
  float FallingFastTime = 0.08f;
  float Ceiling = 48.0f;
  float LanderHalfWidth = 0.5f;
  float LanderHeight = 2.0f;  // the default landers' capsule: radius 0.5, 2 high, its bottom at the pivot
  // The platform deck the lander lands on: its pivot is the middle of its top.
  float DeckHalfWidth = 2.0f;
  float DeckThickness = 0.5f;
  // How far the lander's middle may land from the deck's middle.
  float LandingReach = 1.5f;
  // Air kept between the lander and the terrain all along a flight.
  float TerrainMargin = 0.25f;
};

// One way to fly: from the launch, both thrusters, then the left one, then nothing, then
// both again to brake; counts of physics steps.
struct FlightPlan {
  uint16_t Climb = 0;
  uint16_t Push = 0;
  uint16_t Coast = 0;
  uint16_t Brake = 0;
};

// The lander's bottom middle and velocity at one physics step.
struct FlightPoint {
  glm::vec2 Position{0.0f};
  glm::vec2 Velocity{0.0f};
  // Touching a deck now would be a crash (falling fast for too long).
  bool WouldCrash = false;
};

struct Flight {
  FlightPlan Plan;
  std::vector<FlightPoint> Path;  // from the launch to the touchdown, relative to the start
};

// Finds flights from one deck to the next over the terrain, by trying a fixed family of
// plans. The family is indexed by where each plan can touch down.
class FlightPlanner {
 public:
  explicit FlightPlanner(FlightModel model = {});

  const FlightModel& Model() const { return model_; }

  // The path of a plan from rest on a deck at the origin, until it has fallen far below.
  std::vector<FlightPoint> Simulate(const FlightPlan& plan) const;

  // A flight from the deck top `from` to the deck top `to` (both absolute) that lands and
  // stays clear of the terrain, or none.
  std::optional<Flight> Find(const glm::vec2& from, const glm::vec2& to, const TerrainProfile& terrain) const;

 private:
  struct Landing {
    uint32_t plan;
    uint32_t step;
  };
  static constexpr float CellSize = 0.5f;

  // Whether the flight lands on `to`, and where; -1 when it does not.
  int Touchdown(const std::vector<FlightPoint>& path, const glm::vec2& target) const;
  bool ClearOfTerrain(const std::vector<FlightPoint>& path, int touchdown, const glm::vec2& from,
                      const glm::vec2& to, const TerrainProfile& terrain) const;
  static int64_t Key(int cx, int cy) { return (static_cast<int64_t>(cx) << 32) ^ static_cast<uint32_t>(cy); }

  FlightModel model_;
  std::vector<FlightPlan> plans_;
  std::vector<std::pair<int64_t, Landing>> index_;  // sorted by key, then plan
};

}  // namespace tools
