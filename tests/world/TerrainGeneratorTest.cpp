/*
 * Checks the functions of x that decide where mountains and cliffs appear, and the shape of the
 * default layer stack. Expected values sit on both sides of each switch, where an off-by-one would
 * show.
 */
#include <gtest/gtest.h>

#include "world/TerrainGenerator.h"
#include "core/GameVars.h"

namespace quor::testing::world {
namespace {

// The period number is rounded down, not towards zero: -1 falls in period -1, which is odd and
// gives 1, while -300.5 falls in period -2 and gives 0.
TEST(TerrainGeneratorTest, PeriodicTerrainIsOneOnOddPeriods) {
  const struct {
    float x;
    float expected;
  } cases[] = {{0.0f, 0.0f}, {299.9f, 0.0f}, {300.0f, 1.0f}, {599.0f, 1.0f}, {600.0f, 0.0f},
               {-1.0f, 1.0f}, {-300.0f, 1.0f}, {-300.5f, 0.0f}, {-600.5f, 1.0f}};
  for (const auto& c : cases) EXPECT_EQ(TerrainGenerator::PeriodicTerrain(300.0f, c.x), c.expected) << c.x;
}

// The turns change 10 units before each multiple of 300, at 290 and 590. Near the start the
// mountain fades in: 0.5 at 0, 0.75 at 25 and full at 50.
TEST(TerrainGeneratorTest, MountainsAndCliffsTakeTurnsInsideTheWorld) {
  const float end = static_cast<float>(GameVars::LoopEnd - 100);
  const struct {
    float x;
    float mountain;
    float cliff;
  } cases[] = {
      {-1.0f, 0.0f, 0.0f},  {0.0f, 0.5f, 0.0f},   {25.0f, 0.75f, 0.0f}, {50.0f, 1.0f, 0.0f},
      {289.0f, 1.0f, 0.0f}, {290.0f, 0.0f, 1.0f}, {589.0f, 0.0f, 1.0f}, {590.0f, 1.0f, 0.0f},
      {1190.0f, 1.0f, 0.0f}, {end + 1.0f, 0.0f, 0.0f}, {129731.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TerrainGenerator::MountainFactor(300.0f, c.x), c.mountain) << c.x;
    EXPECT_EQ(TerrainGenerator::CliffFactor(300.0f, c.x), c.cliff) << c.x;
  }
}

TEST(TerrainGeneratorTest, DefaultStackHasTheGroundAndTheFloorGroups) {
  TerrainGenerator generator;
  generator.CreateDefaultLayers();
  ASSERT_EQ(generator.Layers.size(), 2u);
  EXPECT_EQ(generator.Layers[0]->Layers.size(), 2u);
  EXPECT_EQ(generator.Layers[1]->Layers.size(), 3u);
  EXPECT_EQ(generator.Layers[1]->ToSetTag, "Floor");
  EXPECT_EQ(generator.Layers[1]->Layers[2]->BaseDepth, 16.0f);
  EXPECT_FLOAT_EQ(generator.Layers[1]->Layers[2]->HeightScale, 1.5f);
  EXPECT_EQ(generator.Layers[1]->Layers[1]->NoiseStartX, 1300);
}

}  // namespace
}  // namespace quor::testing::world
