#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "support/EngineTest.h"
#include "world/BaseTerrainGenerator.h"
#include "world/PrePosition.h"

namespace quor::testing::world {
namespace {

// The position lists were made from the terrain's meshes alone; here the same platforms
// meet the terrain's real colliders in the physics world.
class PlatformClearanceTest : public EngineTest {};

TEST_F(PlatformClearanceTest, TheFirstPlatformsStandClearOfTheTerrainColliders) {
  Object* o = Object::Create("Terrain");
  o->AddComponent<TerrainGenerator>();
  auto* terrain = o->AddComponent<BaseTerrainGenerator>();
  Frames(1);
  auto list = Resources::Load<PrePosition>("PlatformPositions");
  ASSERT_TRUE(list);
  const uint32_t mask = Layers::Mask({"Terrain"});
  int hits = 0;
  for (size_t i = 0; i < 40; ++i) {
    const glm::vec3 p = list->Values[i].Position;
    terrain->Generate(p.x - 10.0f, p.x + 10.0f, 0, false);
    // The deck is 4 wide, half a unit thick and 2 deep; its pivot is the middle of its top.
    for (float dx : {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f}) {
      for (float dz : {-1.0f, 0.0f, 1.0f}) {
        const glm::vec3 from(p.x + dx, p.y - 0.5f, dz);
        RaycastHit hit;
        if (Physics::Raycast(from, {0, -1, 0}, hit, 100.0f, mask)) {
          ++hits;
          EXPECT_GT(hit.Distance, 0.25f) << "platform " << i + 1 << " at " << dx << ", " << dz;
        }
        // Nothing of the terrain stands inside the deck either.
        EXPECT_FALSE(Physics::Raycast(from + glm::vec3(0, 0.5f, 0), {0, -1, 0}, 0.5f, mask)) << "platform " << i + 1;
      }
    }
  }
  // The colliders are there: nearly every ray meets the ground.
  EXPECT_GT(hits, 550);
}

}  // namespace
}  // namespace quor::testing::world
