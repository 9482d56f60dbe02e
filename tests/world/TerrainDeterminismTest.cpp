/*
 * Generates the same stretches of terrain once on the calling thread and once through the job
 * thread, then compares hashes of the resulting meshes with each other and with stored values. The
 * fixture supplies the running job component, and the job chunk is pumped with frames until it is
 * no longer in use before its meshes are read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/Jobs.h"
#include "support/EngineTest.h"
#include "world/TerrainGenerator.h"
#include "world/TerrainTestSupport.h"

namespace quor::testing::world {
namespace {

class TerrainDeterminismTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Object::Create("Jobs")->AddComponent<Jobs>();
    Frames(1);
  }

  // The hash of one mesh seeds the next, so the result depends on the order of the groups and on
  // render coming before collider.
  uint64_t ChunkHash(TerrainGenerator::Chunk& chunk) {
    uint64_t h = 1469598103934665603ull;
    for (auto& group : chunk.chunkLayers) {
      h = MeshHash(*group->RenderMesh(), h);
      h = MeshHash(*group->ColliderMesh(), h);
    }
    return h;
  }

  void WaitFor(TerrainGenerator::Chunk& chunk) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (chunk.InUse() && std::chrono::steady_clock::now() < until) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(chunk.InUse());
  }
};

// Guards against a silent change of the terrain: every authored position list was made
// against these meshes.
TEST_F(TerrainDeterminismTest, ChunksMatchTheirGoldenHashOnBothThreads) {
  const struct {
    int index;
    uint64_t hash;
  } cases[] = {
      {-100, 0xe1fd4d585d4d3fa0ull}, {0, 0x714deffd26712f11ull},    {4, 0x0563625024135df2ull},
      {29, 0x595060a1583f82ebull},   {61, 0x1622b52f6baf3482ull},   {12970, 0x1f76b00d46688ce2ull},
  };
  TerrainGenerator mainStack, jobStack;
  mainStack.CreateDefaultLayers();
  jobStack.CreateDefaultLayers();
  for (const auto& c : cases) {
    auto onMain = mainStack.GetChunk();
    // Chunks are 10 units wide, so index -100 starts at x = -1000 and index 12970 at 129700.
    onMain->GenerateTerrain(c.index * 10, 10, false);
    auto onJob = jobStack.GetChunk();
    onJob->GenerateTerrain(c.index * 10, 10, true);
    WaitFor(*onJob);
    const uint64_t hash = ChunkHash(*onMain);
    EXPECT_EQ(ChunkHash(*onJob), hash) << c.index;
    EXPECT_EQ(hash, c.hash) << "chunk " << c.index << " hash 0x" << std::hex << hash;
    EXPECT_GT(onMain->chunkLayers[0]->ColliderMesh()->TriangleCount(), 0u);
  }
}

}  // namespace
}  // namespace quor::testing::world
