#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "positions/LanderFlight.h"

namespace tools {

class TerrainProfile;

// Where the authored position lists put things, and the rules they keep.
struct LayoutSettings {
  int PlatformCount = 10001;
  float FirstX = 5.0f;    // on the ramp where the world starts
  float LastX = 129680.0f;  // on the plain before the world ends, short of the wrap at 129731
  float MinGap = 8.0f;
  float MaxGap = 18.0f;
  float EasyGapMin = 9.0f;  // the first few flights, tutorials included
  float EasyGapMax = 11.0f;
  int EasyGaps = 10;
  float MinClearance = 0.3f;  // air under a deck
  float MaxClearance = 1.5f;
  float FootprintMargin = 0.5f;
  float CoinRadius = 0.5f;
  float FloatRadius = 1.3f;
  float CoinShare = 0.45f;  // share of flights that get coins
  float FloatShare = 0.15f;
  uint64_t Seed = 0x51u;
};

struct Layout {
  std::vector<glm::vec3> Platforms;
  std::vector<glm::vec3> Coins;
  std::vector<glm::vec3> Floats;
};

// Makes the lists: platforms spaced along the loop, each a little above the terrain under it
// and reachable from the one before; coins on the flights between them; floating objects
// under those flights. Empty platforms and an error when some flight cannot be found.
Layout MakeLayout(const LayoutSettings& settings, const FlightPlanner& planner, const TerrainProfile& terrain,
                  std::string& error);

// The rules that need no terrain, over whole lists; one text per broken rule.
std::vector<std::string> CheckLists(const LayoutSettings& settings, const FlightModel& model, const Layout& layout);
// The rules of platform i against the terrain: clear of it, and reachable from platform i - 1.
std::vector<std::string> CheckPlatform(const LayoutSettings& settings, const FlightPlanner& planner,
                                       const TerrainProfile& terrain, const std::vector<glm::vec3>& platforms, size_t i);
// A coin or floating object of the given radius clear of the terrain.
std::vector<std::string> CheckClear(const char* what, float radius, const TerrainProfile& terrain,
                                    const std::vector<glm::vec3>& points, size_t i);

// The stretch of x a platform's check reads from the terrain.
std::pair<float, float> CheckedStretch(const std::vector<glm::vec3>& platforms, size_t i);

// The list as the game reads it: {"Values": [{"Position": [x, y, z], "Enabled": true}, ...]}.
std::string ToJson(const std::vector<glm::vec3>& points);
std::vector<glm::vec3> FromJson(const std::string& text, std::string& error);

}  // namespace tools
