#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "platform/storage/Content.h"
#include "positions/LanderFlight.h"
#include "positions/PositionLayout.h"
#include "positions/TerrainProfile.h"

namespace quor::testing::world {
namespace {

std::vector<glm::vec3> ReadList(const std::string& name) {
  const auto text = Content::Read("resources/" + name + ".json");
  EXPECT_TRUE(text.has_value()) << name;
  std::string error;
  auto list = tools::FromJson(text.value_or(""), error);
  EXPECT_EQ(error, "") << name;
  return list;
}

void ExpectNone(const std::vector<std::string>& problems) {
  for (const auto& p : problems) ADD_FAILURE() << p;
}

// The committed lists against the rules they were made to keep, recomputed from the
// terrain code: a change of the terrain or the noise that moves the ground under them fails
// here until the lists are made again (tools/make_positions.cpp).
class PositionListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layout.Platforms = ReadList("PlatformPositions");
    layout.Coins = ReadList("CoinPositions");
    layout.Floats = ReadList("FloatPositions");
  }
  tools::LayoutSettings settings;
  tools::Layout layout;
};

TEST_F(PositionListsTest, EveryListKeepsItsRulesOverTheWholeLoop) {
  ExpectNone(tools::CheckLists(settings, tools::FlightModel::FromProject(), layout));
  EXPECT_EQ(layout.Platforms.size(), 10001u);
  EXPECT_GT(layout.Coins.size(), 3000u);
  EXPECT_GT(layout.Floats.size(), 300u);
}

// Meshing a whole loop takes minutes in the sanitizer build, so the terrain rules are
// checked on the first and last platforms and a fixed sample between them; the tool checks
// all of them whenever it writes the lists.
TEST_F(PositionListsTest, SampledPlatformsStandClearOfTheTerrainAndWithinReach) {
  ASSERT_EQ(layout.Platforms.size(), 10001u);
  std::set<size_t> sample;
  for (size_t i = 0; i < 15; ++i) {
    sample.insert(i);
    sample.insert(layout.Platforms.size() - 1 - i);
  }
  std::mt19937 random(20260101);
  std::uniform_int_distribution<size_t> pick(0, layout.Platforms.size() - 1);
  while (sample.size() < 250) sample.insert(pick(random));

  std::vector<std::pair<float, float>> stretches;
  for (size_t i : sample) stretches.push_back(tools::CheckedStretch(layout.Platforms, i));
  tools::TerrainProfile terrain;
  terrain.BuildAround(stretches, {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}, 4);
  // With the project's own gravity: a change of it fails here until the lists are made again.
  const tools::FlightPlanner planner(tools::FlightModel::FromProject());
  for (size_t i : sample) ExpectNone(tools::CheckPlatform(settings, planner, terrain, layout.Platforms, i));

  size_t checked = 0;
  const auto clear = [&](const char* what, float radius, const std::vector<glm::vec3>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (!terrain.Covers(list[i].x - radius, list[i].x + radius)) continue;
      ExpectNone(tools::CheckClear(what, radius, terrain, list, i));
      ++checked;
    }
  };
  clear("coin", settings.CoinRadius, layout.Coins);
  clear("floating object", settings.FloatRadius, layout.Floats);
  EXPECT_GT(checked, 100u);
}

}  // namespace
}  // namespace quor::testing::world
