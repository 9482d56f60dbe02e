/*
 * Checks how the terrain generator keeps its run of chunks: which indices a stretch asks for, when
 * chunks pass between CurrentChunks and ChunkPool, and whether reused chunks carry the right mesh.
 * With false as its last argument Generate has the range ready on return; with true the work goes
 * to the jobs, and Settle runs frames until it is done. A JobGate put in first holds that work
 * back, so a test can look at the state in between.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "core/Jobs.h"
#include "platform/scene/ComponentRegistry.h"
#include "support/EngineTest.h"
#include "world/BaseTerrainGenerator.h"
#include "world/TerrainTestSupport.h"

namespace quor::testing::world {
QUOR_COMPONENT(SteppedTerrainGenerator);

namespace {

class BaseTerrainGeneratorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    jobs = Object::Create("Jobs")->AddComponent<Jobs>();
    terrain = Object::Create("Terrain");
    terrain->AddComponent<SteppedTerrainGenerator>();
    generator = terrain->AddComponent<BaseTerrainGenerator>();
    // One frame lets the components start; the first test finds the pool filled after it.
    Frames(1);
  }

  // Keeps the order of CurrentChunks, so comparing with Run also proves that the run is sorted and
  // has no gaps.
  std::vector<int> Indices() const {
    std::vector<int> out;
    for (auto& c : generator->CurrentChunks) out.push_back(c->Index);
    return out;
  }
  // Both ends are included: Run(-2, 1) gives -2, -1, 0, 1.
  static std::vector<int> Run(int from, int to) {
    std::vector<int> out;
    for (int k = from; k <= to; ++k) out.push_back(k);
    return out;
  }
  // Counts pooled chunks along with the current ones, so a steady number means that no new objects
  // were made.
  size_t ChunkObjects() const { return terrain->GetComponentsInChildren<BaseTerrainChunk>(true).size(); }

  // Runs frames until every current chunk is uploaded.
  void Settle() {
    // The limit turns a build that never finishes into a failure instead of a hang. The short
    // sleep leaves the job thread time to work.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!generator->Ready() && std::chrono::steady_clock::now() < until) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // A failed assertion only leaves this helper; the calling test goes on.
    ASSERT_TRUE(generator->Ready());
  }

  Jobs* jobs = nullptr;
  Object* terrain = nullptr;
  BaseTerrainGenerator* generator = nullptr;
};

TEST_F(BaseTerrainGeneratorTest, StartsWithAWarmPool) {
  EXPECT_EQ(generator->ChunkPool.size(), 20u);
  EXPECT_TRUE(generator->CurrentChunks.empty());
}

TEST_F(BaseTerrainGeneratorTest, WindowFollowsTheStretchAndTheOffset) {
  // The offset shifts the window: 25 takes -2 .. 7 to 0 .. 9, and -25 takes it to -4 .. 5. A
  // stretch of no length still asks for several chunks.
  const struct {
    float start, end;
    int offset;
    float scale;
    int from, to;
  } cases[] = {
      {-3.0f, 42.0f, 0, 1.0f, -2, 7},  {-3.0f, 42.0f, 25, 1.0f, 0, 9},  {-3.0f, 42.0f, -25, 1.0f, -4, 5},
      {-3.0f, 42.0f, 0, 2.0f, -2, 5},  {15.0f, 15.0f, 0, 1.0f, 0, 4},   {20.0f, 20.0f, 0, 1.0f, 1, 4},
  };
  for (const auto& c : cases) {
    terrain->GetTransform().SetLocalScale({c.scale, 1.0f, 1.0f});
    const auto w = generator->WindowFor(c.start, c.end, c.offset);
    EXPECT_EQ(w.BuildFrom(), c.from) << c.start << " " << c.offset << " " << c.scale;
    EXPECT_EQ(w.BuildTo(), c.to) << c.start << " " << c.offset << " " << c.scale;
  }
}

TEST_F(BaseTerrainGeneratorTest, BuildsTheWindowAndPlacesChunksInWorldX) {
  generator->Generate(-3.0f, 42.0f, 25, false);
  EXPECT_EQ(Indices(), Run(0, 9));
  EXPECT_TRUE(generator->RangeReady(-3.0f, 42.0f, 25));
  // The run starts at index 0, so entry 3 is index 3. It begins at 30 in terrain units and stands
  // at 30 - 25 = 5 in the scene.
  const BaseTerrainChunk& chunk = *generator->CurrentChunks[3];
  EXPECT_EQ(chunk.GetTransform().Position(), glm::vec3(30.0f - 25.0f, 0.0f, 2.0f));
  EXPECT_EQ(chunk.Chunk->From, 30);
  // Ten of the 20 warm chunks are in use now.
  EXPECT_EQ(generator->ChunkPool.size(), 10u);
}

TEST_F(BaseTerrainGeneratorTest, KeepsTwoChunksBehindButPoolsAhead) {
  generator->Generate(-23.0f, 62.0f, 0, false);  // -4 .. 9
  // The window is now -2 .. 7. Chunks -4 and -3 lie within two of its start and stay, while 8 and
  // 9 ahead of it go to the pool.
  generator->Generate(-3.0f, 42.0f, 0, false);
  EXPECT_EQ(Indices(), Run(-4, 7));
  generator->Generate(-2.0f, 52.0f, 0, false);  // one chunk right
  EXPECT_EQ(Indices(), Run(-4, 8));
  // The window's start rises by one, so the keep edge moves from -4 to -3 and one chunk goes.
  generator->Generate(8.0f, 52.0f, 0, false);
  EXPECT_EQ(Indices(), Run(-3, 8));
}

TEST_F(BaseTerrainGeneratorTest, OneChunkRightPoolsOneAndMakesOne) {
  generator->Generate(-3.0f, 42.0f, 0, false);
  generator->Generate(7.0f, 52.0f, 0, false);
  generator->Generate(17.0f, 62.0f, 0, false);
  EXPECT_EQ(Indices(), Run(-2, 9));
  const size_t pooled = generator->ChunkPool.size();
  // Remembered by address, to show below that the same object comes back under another index.
  const BaseTerrainChunk* behind = generator->CurrentChunks.front().Get();
  generator->Generate(27.0f, 72.0f, 0, false);
  EXPECT_EQ(Indices(), Run(-1, 10));
  // -2 fell below the keep window; the pool gave it back at once as 10.
  EXPECT_EQ(generator->ChunkPool.size(), pooled);
  EXPECT_EQ(generator->CurrentChunks.back().Get(), behind);
  EXPECT_TRUE(behind->GetObject().ActiveSelf());
}

TEST_F(BaseTerrainGeneratorTest, AChunkInUseBlocksTheFrontSweepUntilItIsIdle) {
  JobGate gate;
  jobs->AddJob(gate.Job());
  generator->Generate(-3.0f, 42.0f, 0, true);  // -2 .. 7, all waiting behind the gate
  EXPECT_FALSE(generator->Ready());
  EXPECT_FALSE(generator->RangeReady(-3.0f, 42.0f, 0));
  generator->Generate(57.0f, 102.0f, 0, true);  // keep window 2 .. 13
  // The chunks from -2 to 1 are below the keep window but still wait for their jobs, so they stay
  // and the run only grows at its far end.
  EXPECT_EQ(Indices(), Run(-2, 13));
  gate.Open();
  Settle();
  // The chunks are idle now, so another call with the same window can clear the front.
  generator->Generate(57.0f, 102.0f, 0, true);
  EXPECT_EQ(Indices(), Run(2, 13));
  EXPECT_FALSE(log.Contains("in use"));
}

TEST_F(BaseTerrainGeneratorTest, AJumpWhileBuildingWaitsInsteadOfFillingTheGap) {
  JobGate gate;
  jobs->AddJob(gate.Job());
  generator->Generate(-3.0f, 42.0f, 0, true);
  const size_t objects = ChunkObjects();
  // The loop wrap moves the window by about 13073 indices.
  const int wrapped = 130731;
  // The new window lies far from the run. Joining the two would take thousands of chunks, so the
  // old run must stay untouched while its chunks are in use.
  generator->Generate(-3.0f, 42.0f, wrapped, true);
  EXPECT_EQ(Indices(), Run(-2, 7));
  EXPECT_EQ(ChunkObjects(), objects);
  EXPECT_FALSE(generator->RangeReady(-3.0f, 42.0f, wrapped));
  gate.Open();
  Settle();
  generator->Generate(-3.0f, 42.0f, wrapped, true);  // the old run goes to the pool
  generator->Generate(-3.0f, 42.0f, wrapped, true);
  const auto w = generator->WindowFor(-3.0f, 42.0f, wrapped);
  EXPECT_EQ(Indices(), Run(w.BuildFrom(), w.BuildTo()));
  // The new run is as long as the old one and is made from pooled chunks, so the number of objects
  // is unchanged.
  EXPECT_EQ(ChunkObjects(), objects);
  Settle();
  EXPECT_TRUE(generator->RangeReady(-3.0f, 42.0f, wrapped));
}

TEST_F(BaseTerrainGeneratorTest, ReoffsetMovesOnlyCurrentChunks) {
  generator->Generate(-3.0f, 42.0f, 0, false);
  // A pooled chunk has no place in the run, so Reoffset must leave its position alone.
  const BaseTerrainChunk* pooled = generator->ChunkPool.back().Get();
  const glm::vec3 pooledAt = pooled->GetTransform().Position();
  generator->Reoffset(100);
  // The first chunk is -2, which starts at -20; with an offset of 100 it stands at -120.
  EXPECT_EQ(generator->CurrentChunks.front()->GetTransform().Position(), glm::vec3(-20.0f - 100.0f, 0.0f, 2.0f));
  EXPECT_EQ(pooled->GetTransform().Position(), pooledAt);
  EXPECT_EQ(generator->HeightAt(12.0f), 0.0f);
}

TEST_F(BaseTerrainGeneratorTest, TheSameIndexGivesTheSameMeshAfterALoopWrap) {
  generator->Generate(-3.0f, 42.0f, 0, false);
  std::map<int, uint64_t> before;
  for (auto& c : generator->CurrentChunks) before[c->Index] = MeshHash(*c->Chunk->chunkLayers[0]->RenderMesh());
  generator->Generate(-3.0f, 42.0f, 130731, true);
  Settle();
  // Called twice on the way back, with a Settle after each, since a call after a jump may have to
  // clear the old run first.
  generator->Generate(-3.0f, 42.0f, 0, true);
  Settle();
  generator->Generate(-3.0f, 42.0f, 0, true);
  Settle();
  // Must hold before the hashes are compared: before[] would quietly add a zero for an index it
  // does not know.
  ASSERT_EQ(Indices(), Run(-2, 7));
  for (auto& c : generator->CurrentChunks) {
    EXPECT_EQ(MeshHash(*c->Chunk->chunkLayers[0]->RenderMesh()), before[c->Index]) << c->Index;
  }
}

// Moves the window back and forth, with jumps, while the job thread builds; every frame
// the run must stay contiguous and every chunk object be in exactly one place.
TEST_F(BaseTerrainGeneratorTest, StressMovingWindowLosesAndDoublesNoChunk) {
  // A fixed seed, so a failure at a given frame can be run again.
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> step(-25.0f, 25.0f);
  std::uniform_int_distribution<int> jump(0, 40);
  float x = 0.0f;
  int offset = 0;
  for (int frame = 0; frame < 400; ++frame) {
    x += step(random);
    // Three of the 41 equally likely values make a jump: the offset goes one loop up or down, or x
    // moves 3000 on. The other moves are at most 25 either way.
    switch (jump(random)) {
      case 0: offset += 130731; break;
      case 1: offset -= 130731; break;
      case 2: x += 3000.0f; break;
      default: break;
    }
    generator->Generate(x, x + 45.0f, offset, true);
    Frames(1);

    // Current and pooled chunks go into one set. A failed insert means a chunk is held twice, and
    // a total below the number of chunk objects means one is held nowhere.
    std::set<const BaseTerrainChunk*> seen;
    for (size_t i = 0; i < generator->CurrentChunks.size(); ++i) {
      const BaseTerrainChunk* c = generator->CurrentChunks[i].Get();
      ASSERT_NE(c, nullptr);
      ASSERT_TRUE(seen.insert(c).second) << "doubled chunk at frame " << frame;
      ASSERT_TRUE(c->GetObject().ActiveSelf());
      if (i > 0) {
        ASSERT_EQ(c->Index, generator->CurrentChunks[i - 1]->Index + 1) << "gap at frame " << frame;
      }
    }
    for (auto& p : generator->ChunkPool) {
      ASSERT_TRUE(seen.insert(p.Get()).second) << "pooled chunk still current at frame " << frame;
      ASSERT_FALSE(p->InUse());
    }
    ASSERT_EQ(seen.size(), ChunkObjects()) << "lost chunk at frame " << frame;
    // Bounds the growth: chunks must be reused, not made anew with each move.
    ASSERT_LE(ChunkObjects(), 40u) << "frame " << frame;
  }
  // The first call may still find chunks in use from the last frame; after Settle the second can
  // finish the window.
  generator->Generate(x, x + 45.0f, offset, true);
  Settle();
  generator->Generate(x, x + 45.0f, offset, true);
  Settle();
  EXPECT_TRUE(generator->RangeReady(x, x + 45.0f, offset));
  EXPECT_FALSE(log.Contains("in use"));

  // Each chunk holds the mesh of its own index.
  SteppedTerrainGenerator reference;
  for (auto& c : generator->CurrentChunks) {
    // Built directly at the chunk's own position, without pool or jobs. A reused chunk that still
    // held the mesh of an earlier index would give another hash.
    auto expected = reference.GetChunk();
    expected->GenerateTerrain(c->Index * 10, 10, false);
    EXPECT_EQ(MeshHash(*c->Chunk->chunkLayers[0]->RenderMesh()), MeshHash(*expected->chunkLayers[0]->RenderMesh()))
        << c->Index;
  }
}

}  // namespace
}  // namespace quor::testing::world
