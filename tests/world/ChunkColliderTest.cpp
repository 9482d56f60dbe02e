/*
 * Generates one terrain chunk through the job system and compares its physics colliders with the
 * meshes they were made from. The test pumps frames until the chunk is no longer in use, then
 * checks the triangle counts of each layer group and casts a grid of rays down. The expected
 * heights come from a plain search over the recorded triangles, which shares nothing with the
 * collider's tree.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "core/Jobs.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "support/EngineTest.h"
#include "world/BaseTerrainChunk.h"
#include "world/TerrainGenerator.h"

namespace quor::testing::world {
namespace {

// The top of the collider record's triangles over (x, z), found by testing every triangle.
std::optional<float> TopOfRecord(const ChunkLayers& group, float x, float z) {
  // Vertices are in the layer object's space, so each one is taken to world space before it is
  // compared with the world x and z.
  const Mesh& mesh = *group.ColliderMesh();
  const Transform& t = group.LayerObject()->GetTransform();
  std::optional<float> top;
  for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
    const glm::vec3 a = t.TransformPoint(mesh.Vertices[mesh.Indices[i]]);
    const glm::vec3 b = t.TransformPoint(mesh.Vertices[mesh.Indices[i + 1]]);
    const glm::vec3 c = t.TransformPoint(mesh.Vertices[mesh.Indices[i + 2]]);
    // Twice the signed area of the triangle seen from above. It is the divisor of the weights
    // below, so a value near zero has to be skipped first.
    const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
    if (std::abs(area) < 1e-6f) continue;  // seen edge-on from above
    // u and v are the weights of b and c, and a has the rest. The point lies inside when neither
    // is negative and their sum is at most 1, for either winding, because the sign of the area
    // cancels out.
    const float u = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / area;
    const float v = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / area;
    if (u < 0.0f || v < 0.0f || u + v > 1.0f) continue;
    const float y = a.y + u * (b.y - a.y) + v * (c.y - a.y);
    if (!top || y > *top) top = y;
  }
  return top;
}

class ChunkColliderTest : public EngineTest {
 protected:
  // The Jobs component gets a frame to start before a test asks for a chunk.
  void SetUp() override {
    EngineTest::SetUp();
    Object::Create("Jobs")->AddComponent<Jobs>();
    Frames(1);
  }
};

// Built on the job thread, the collider holds each triangle of its record once, and rays
// from above meet the record's surface.
TEST_F(ChunkColliderTest, TheTreeFromTheJobThreadIsTheRecordsSurfaceWithEachTriangleOnce) {
  TerrainGenerator stack;
  stack.CreateDefaultLayers();
  BaseTerrainChunk* chunk = BaseTerrainChunk::Create(Object::Create("Terrain")->GetTransform(), stack);
  chunk->Chunk->GenerateTerrain(290, 10, true);
  // Generation finishes over several frames, so the loop runs frames and sleeps briefly to let the
  // job thread work. The deadline turns a hang into a failure at the assertion below.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (chunk->InUse() && std::chrono::steady_clock::now() < until) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(chunk->InUse());

  for (const auto& group : chunk->Chunk->chunkLayers) {
    const auto* collider = group->LayerObject()->GetComponent<MeshCollider>();
    ASSERT_NE(collider->Tree(), nullptr);
    // The record lists twice as many triangles as the tree may hold.
    EXPECT_EQ(collider->Tree()->TriangleCount() * 2, group->ColliderMesh()->TriangleCount());
  }
  int hits = 0;
  for (float x = 0.3f; x < 10.0f; x += 0.7f) {
    for (float z : {-0.6f, -2.2f, -4.7f, -7.3f, -12.1f, -17.4f}) {
      std::optional<float> top;
      // Layer groups can overlap, and a ray from above meets the highest surface first, so the
      // highest top of all groups is the expected one.
      for (const auto& group : chunk->Chunk->chunkLayers) {
        const std::optional<float> y = TopOfRecord(*group, x, z);
        if (y && (!top || *y > *top)) top = y;
      }
      RaycastHit hit;
      const bool found = Physics::Raycast({x, 200.0f, z}, {0, -1, 0}, hit, 400.0f, Layers::Everything);
      ASSERT_EQ(found, top.has_value()) << "x " << x << " z " << z;
      if (!found) continue;
      EXPECT_NEAR(hit.Point.y, *top, 1e-3f) << "x " << x << " z " << z;
      ++hits;
    }
  }
  // Rays that miss both the record and the collider also agree, so a minimum number of hits keeps
  // the comparison from passing on empty space.
  EXPECT_GT(hits, 20);
}

}  // namespace
}  // namespace quor::testing::world
