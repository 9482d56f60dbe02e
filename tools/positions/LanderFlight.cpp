/*
 * Finds a thruster plan that carries the lander from one deck to another. The constructor
 * simulates a fixed family of plans and indexes the grid cells each one falls through, relative to
 * its launch. Find looks up the cells around the target, flies each candidate again and keeps the
 * first that lands and clears the terrain. Plans are numbered by rising fuel, and both the index
 * and Find keep that order, so the first success is also the cheapest. The physics step must be
 * set before the first simulation, as the trajectory model depends on it.
 */
#include "positions/LanderFlight.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "flight/Trajectory.h"
#include "platform/storage/Content.h"
#include "platform/app/Time.h"
#include "positions/TerrainProfile.h"

namespace tools {

namespace {

// All three count physics steps. At 0.02 s a step, plans differ by 0.2 s, coast for up to 6.4 s
// and are followed for at most 18 s.
constexpr int PlanStep = 10;
constexpr int MaxCoast = 320;
constexpr int MaxSteps = 900;

}  // namespace

// A missing or malformed file leaves the default gravity: parsing is told not to throw and then
// gives a value that is no object. The array must have three entries, of which x and y are used.
FlightModel FlightModel::FromProject() {
  FlightModel model;
  const auto json = nlohmann::json::parse(quor::Content::Read("physics.json").value_or("{}"), nullptr, false);
  if (json.is_object() && json.contains("gravity") && json["gravity"].is_array() && json["gravity"].size() == 3) {
    model.Gravity = {json["gravity"][0].get<float>(), json["gravity"][1].get<float>()};
  }
  return model;
}

FlightPlanner::FlightPlanner(FlightModel model) : model_(model) {
  // The trajectory model steps by the engine's physics step.
  quor::Time::SetFixedDeltaTime(model_.Step);
  // Cheap plans first: the first plan that works is the one kept.
  for (int fuel = 0; fuel <= model_.FuelSteps; fuel += PlanStep) {
    // With 100 fuel steps this gives 286 ways to split the fuel, times 33 coast lengths: 9438
    // plans.
    for (int climb = 0; climb <= fuel; climb += PlanStep) {
      for (int push = 0; climb + push <= fuel; push += PlanStep) {
        // Braking gets what is left, so a plan burns exactly its fuel: 30 with climb 10 and push
        // 10 leaves 10.
        const int brake = fuel - climb - push;
        for (int coast = 0; coast <= MaxCoast; coast += PlanStep) {
          plans_.push_back({static_cast<uint16_t>(climb), static_cast<uint16_t>(push), static_cast<uint16_t>(coast),
                            static_cast<uint16_t>(brake)});
        }
      }
    }
  }
  for (uint32_t p = 0; p < plans_.size(); ++p) {
    const auto path = Simulate(plans_[p]);
    for (uint32_t s = 1; s < path.size(); ++s) {
      const FlightPoint& a = path[s - 1];
      const FlightPoint& b = path[s];
      // Touchdown accepts neither a rising step nor a crash, so such steps stay out of the index.
      if (b.Velocity.y >= 0.0f || b.WouldCrash) continue;
      // Every deck height this step passes down through.
      const int top = static_cast<int>(std::floor(a.Position.y / CellSize));
      // A step from height 1.2 to 0.9 covers cells 2 and 1 and is indexed under both. floor rather
      // than a plain cast keeps heights just below zero out of cell 0.
      const int bottom = static_cast<int>(std::floor(b.Position.y / CellSize));
      const int cx = static_cast<int>(std::floor(b.Position.x / CellSize));
      for (int cy = bottom; cy <= top; ++cy) index_.push_back({Key(cx, cy), {p, s}});
    }
  }
  std::sort(index_.begin(), index_.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.plan < b.second.plan;
  });
}

// Entry 0 is the launch and entry s the state after s steps, so an index into the path is also a
// step count.
std::vector<FlightPoint> FlightPlanner::Simulate(const FlightPlan& plan) const {
  std::vector<FlightPoint> path;
  path.reserve(400);
  glm::vec2 p(0.0f), v = model_.Launch;
  bool fallingFast = false;
  float fallingFastSince = 0.0f, t = 0.0f;
  const int burn = plan.Climb + plan.Push;
  // With climb 20, push 30, coast 100 and brake 50, the burn ends at step 50 and braking runs from
  // 150 to 199.
  const int brakeFrom = burn + plan.Coast;
  path.push_back({p, v, false});
  for (int s = 0; s < MaxSteps; ++s) {
    bool left = false, right = false;
    if (s < plan.Climb || (s >= brakeFrom && s < brakeFrom + plan.Brake)) left = right = true;
    else if (s < burn) left = true;
    // With the default values both thrusters cancel sideways and leave a net 5 upwards, while the
    // left one alone just offsets gravity and pushes 5 to the right.
    glm::vec2 a = model_.Gravity;
    if (left) a += model_.LeftThrust;
    if (right) a += model_.RightThrust;
    // One physics step of the lander's body, as the game's trajectory model takes it.
    glm::vec3 p3(p, 0.0f), v3(v, 0.0f);
    Trajectory(p3, v3, model_.Drag, glm::vec3(a, 0.0f)).Step(p3, v3);
    p = p3;
    v = v3;
    p.y = std::min(p.y, model_.Ceiling);
    t += model_.Step;
    const float speed = glm::length(v);
    if (v.y < 0.0f) {
      // Two limits keep the state from flickering: it begins above 5.0 and ends at 4.7 or less, so
      // slowing to 4.8 does not restart the clock.
      if (!fallingFast && speed > model_.FallingFastMax) {
        fallingFast = true;
        fallingFastSince = t;
      } else if (fallingFast && speed <= model_.FallingFastMin) {
        fallingFast = false;
      }
    } else {
      fallingFast = false;
    }
    // A crash needs fast falling for longer than 0.08 s, about four steps; a short burst is
    // forgiven.
    path.push_back({p, v, fallingFast && t - fallingFastSince > model_.FallingFastTime});
    if (p.y < -45.0f) break;
  }
  return path;
}

// Target is relative to the launch, like the path. The first contact with the deck decides, so a
// path that hits its side or comes down badly gives -1 even if a later step would fit.
int FlightPlanner::Touchdown(const std::vector<FlightPoint>& path, const glm::vec2& target) const {
  for (size_t s = 1; s < path.size(); ++s) {
    const FlightPoint& a = path[s - 1];
    const FlightPoint& b = path[s];
    const float near = std::abs(b.Position.x - target.x);
    const bool overDeck = near < model_.DeckHalfWidth + model_.LanderHalfWidth;
    // Into the deck from the side: a wait at best, and no clean landing.
    if (overDeck && b.Position.y < target.y && b.Position.y > target.y - model_.DeckThickness - model_.LanderHeight &&
        a.Position.y < target.y) {
      return -1;
    }
    if (a.Position.y >= target.y && b.Position.y < target.y && overDeck) {
      // The lander touches the deck up to 2.5 from its middle, but only up to 1.5 counts as a
      // landing.
      if (near > model_.LandingReach || b.WouldCrash) return -1;
      return static_cast<int>(s);
    }
  }
  return -1;
}

bool FlightPlanner::ClearOfTerrain(const std::vector<FlightPoint>& path, int touchdown, const glm::vec2& from,
                                   const glm::vec2& to, const TerrainProfile& terrain) const {
  const float w = model_.LanderHalfWidth;
  for (int s = 1; s <= touchdown; ++s) {
    // Paths are relative to the launch while the terrain and the ceiling are absolute, so the
    // start is added back.
    const glm::vec2 p = from + path[static_cast<size_t>(s)].Position;
    if (p.y > model_.Ceiling - model_.LanderHeight) return false;
    float ground = terrain.MaxOver(p.x - w, p.x + w);
    if (s == touchdown) ground = std::min(ground, to.y);
    if (p.y < ground + model_.TerrainMargin && s < touchdown) return false;
    // The lander has to come down to the deck here, so the margin is asked of the deck top instead
    // of the lander.
    if (s == touchdown && to.y < terrain.MaxOver(to.x - w, to.x + w) + model_.TerrainMargin) return false;
  }
  return true;
}

std::optional<Flight> FlightPlanner::Find(const glm::vec2& from, const glm::vec2& to,
                                          const TerrainProfile& terrain) const {
  const glm::vec2 d = to - from;
  const int cy = static_cast<int>(std::floor(d.y / CellSize));
  // The lander may land 1.5 to either side, so several columns are searched: for d.x = 13, cells
  // 23 to 29.
  const int cx0 = static_cast<int>(std::floor((d.x - model_.LandingReach) / CellSize));
  const int cx1 = static_cast<int>(std::floor((d.x + model_.LandingReach) / CellSize));
  std::vector<uint32_t> candidates;
  for (int cx = cx0; cx <= cx1; ++cx) {
    const int64_t key = Key(cx, cy);
    auto it = std::lower_bound(index_.begin(), index_.end(), key, [](const auto& e, int64_t k) { return e.first < k; });
    for (; it != index_.end() && it->first == key; ++it) candidates.push_back(it->second.plan);
  }
  // A plan can turn up in several cells. Sorting allows the duplicates to be removed and puts the
  // cheapest plan first.
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  for (uint32_t p : candidates) {
    auto path = Simulate(plans_[p]);
    // A shared cell only means that the plan comes near, so the exact target is tested here.
    const int touchdown = Touchdown(path, d);
    if (touchdown < 0 || !ClearOfTerrain(path, touchdown, from, to, terrain)) continue;
    // Cut so that the last point is the touchdown; AddCoins and AddFloat rely on the path ending
    // there.
    path.resize(static_cast<size_t>(touchdown) + 1);
    return Flight{plans_[p], std::move(path)};
  }
  return std::nullopt;
}

}  // namespace tools
