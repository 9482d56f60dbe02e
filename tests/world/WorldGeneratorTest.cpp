/*
 * Drives the world generator frame by frame and checks what gets built, in which order and when it
 * is released. A frame asks for terrain over the stretch in view, the job thread meshes it, and
 * generators place objects only where the terrain is complete, so most tests set a look, run a
 * frame, settle the terrain and run one more frame before they look at instances. The fixture
 * replaces the camera with a settable range and uses cheap stepped terrain. The last test walks
 * the full platform list over flat ground.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "core/Jobs.h"
#include "flight/Lander.h"
#include "platform/scene/ComponentRegistry.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"
#include "world/CameraView.h"
#include "world/PlatformGenerator.h"
#include "world/WorldGenerator.h"
#include "world/TerrainTestSupport.h"
#include "core/Game.h"
#include "world/WorldCustomizer.h"

namespace quor::testing::world {

// Points at the journal of the running test. It is global because the generators are created as
// scene components and have no link to the fixture; while it is null, calls are not noted.
std::vector<std::string>* generatorJournal = nullptr;

// Notes each call into the journal under its Label.
class JournalGenerator : public PrefabGenerator {
 public:
  std::string Label;
  void Generate(WorldGenerator&, float, float) override {
    if (generatorJournal) generatorJournal->push_back(Label);
  }
};
QUOR_COMPONENT(JournalGenerator);
QUOR_COMPONENT(FlatTerrainGenerator);

namespace {

class WorldGeneratorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    generatorJournal = &journal;
    // The template has to be registered before the Game's DefaultPlatform is looked up by the same
    // name below.
    Template("DefaultPlatform", R"({"name": "DefaultPlatform"})");
    Object::Create("Jobs")->AddComponent<Jobs>();
    game = Object::Create("Game")->AddComponent<::Game>();
    game->DefaultPlatform.Reset(engine().GetTemplates().Get("DefaultPlatform"));
    Object* terrainObject = Object::Create("Terrain");
    terrainObject->AddComponent<SteppedTerrainGenerator>();
    terrain = terrainObject->AddComponent<BaseTerrainGenerator>();

    Object* platformsObject = Object::Create("Platforms");
    // Kept inactive until the position list is filled, so the generator does not wake without one.
    platformsObject->SetActive(false);
    platforms = platformsObject->AddComponent<PlatformGenerator>();
    platforms->PrePosition = std::make_shared<PrePosition>();
    // Platforms are numbered from 1, so number 1 stands at x = 5 and number 4 at x = 1000, far
    // outside the default view.
    for (float x : {5.0f, 15.0f, 25.0f, 1000.0f}) platforms->PrePosition->Values.push_back({{x, 3.0f, 0.0f}, true});
    platformsObject->SetActive(true);

    world = Object::Create("World")->AddComponent<WorldGenerator>();
    world->BaseTerrain.Reset(terrain);
    world->PlatformGenerator.Reset(platforms);
    world->PrefabGenerators = {quor::Ref<PrefabGenerator>(platforms)};
    look = Object::Create("Look")->AddComponent<WorldCustomizer>();
    // The lambda reads the view member at each call, so a test moves the camera just by assigning
    // to it.
    CameraView::Stretch = [this](float) { return std::optional<std::pair<float, float>>(view); };
  }

  void TearDown() override {
    // Cleared before the scene is torn down, so that no generator can write to the journal after
    // this point.
    generatorJournal = nullptr;
    EngineTest::TearDown();
  }

  JournalGenerator* Journal(const std::string& label) {
    auto* g = Object::Create(label)->AddComponent<JournalGenerator>();
    g->Label = label;
    return g;
  }

  // Meshing takes real time on another thread, while finished meshes are taken over during frames,
  // so the loop needs both the frames and the short sleeps. The deadline turns a hang into a
  // failure.
  void SettleTerrain() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!world->TerrainReady() && std::chrono::steady_clock::now() < until) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(world->TerrainReady());
  }

  std::vector<std::string> journal;
  std::pair<float, float> view{-10.0f, 30.0f};
  ::Game* game = nullptr;
  BaseTerrainGenerator* terrain = nullptr;
  PlatformGenerator* platforms = nullptr;
  WorldGenerator* world = nullptr;
  WorldCustomizer* look = nullptr;
};

TEST_F(WorldGeneratorTest, NothingIsBuiltBeforeAWorldLookIsCurrent) {
  Frames(3);
  // Frames are counted even while there is no look and nothing is built.
  EXPECT_EQ(world->Frames(), 3);
  EXPECT_TRUE(terrain->CurrentChunks.empty());
  EXPECT_EQ(world->GetInstance(1), nullptr);
  game->SetCurrentCustomizer(look);
  Frames(1);
  EXPECT_EQ(world->Frames(), 4);
  SettleTerrain();
  Frames(1);
  EXPECT_TRUE(world->TerrainReady(0.0f));
  ASSERT_NE(world->GetInstance(1), nullptr);
  EXPECT_EQ(world->GetInstance(1)->GetTransform().Position(), world->GetInstancePosition(1));
}

TEST_F(WorldGeneratorTest, FromTheFirstFrameTheJobThreadMeshes) {
  game->SetCurrentCustomizer(look);
  Frames(1);
  EXPECT_FALSE(world->TerrainReady(0.0f));
  EXPECT_FALSE(world->TerrainReady());
  // No object is placed over terrain that is not complete.
  EXPECT_EQ(world->GetInstance(1), nullptr);
  SettleTerrain();
  Frames(1);
  EXPECT_TRUE(world->TerrainReady(0.0f));
  EXPECT_NE(world->GetInstance(1), nullptr);
}

// A headless frame never waits for a whole view's meshing: the meshes asked for land over
// the following frames, a few in each, however early the job thread is done with them.
TEST_F(WorldGeneratorTest, HeadlessMeshesLandAFewInEachFrame) {
  // Collects the layer groups still waiting for their meshes. Slots in the chunk window may be
  // empty, hence the null checks.
  const auto meshing = [this] {
    std::set<const ChunkLayers*> out;
    for (auto& chunk : terrain->CurrentChunks) {
      if (!chunk || !chunk->Chunk) continue;
      for (auto& layers : chunk->Chunk->chunkLayers) {
        if (layers->Generating()) out.insert(layers.get());
      }
    }
    return out;
  };
  // A view of 100 units instead of 40 asks for more meshes than one frame may take over; the
  // assertion below makes sure of that, as otherwise the limit would not show.
  view = {-10.0f, 90.0f};
  game->SetCurrentCustomizer(look);
  Frames(1);
  std::set<const ChunkLayers*> waiting = meshing();
  ASSERT_GT(waiting.size(), static_cast<size_t>(ChunkLayers::HeadlessMeshesPerFrame));
  int frames = 0;
  while (!waiting.empty() && frames++ < 100) {
    // With the worker finished, the limit per frame is the only thing that can hold a mesh back.
    // With a limit of 2 and five waiting, for example, the frames would land 2, 2 and 1.
    quor::testing::LetJobsCatchUp();
    Frames(1);
    const std::set<const ChunkLayers*> now = meshing();
    size_t landed = 0;
    for (const ChunkLayers* layers : waiting) landed += now.count(layers) == 0;
    // In the order they were asked for: the worker is done with all of them.
    EXPECT_EQ(landed, std::min(waiting.size(), static_cast<size_t>(ChunkLayers::HeadlessMeshesPerFrame)))
        << "frame " << frames;
    waiting = now;
  }
  EXPECT_TRUE(waiting.empty());
  SettleTerrain();
}

TEST_F(WorldGeneratorTest, GeneratorsRunInOrderWithTheLooksExtrasLast) {
  JournalGenerator* a = Journal("a");
  JournalGenerator* b = Journal("b");
  JournalGenerator* extra = Journal("extra");
  world->PrefabGenerators = {quor::Ref<PrefabGenerator>(a), quor::Ref<PrefabGenerator>(b)};
  game->SetCurrentCustomizer(look);
  Frames(1);
  SettleTerrain();
  // Drops what was noted while the terrain settled, so the journal holds exactly one frame.
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(world->PrefabGeneratorsCount(), 2);

  look->PrefabGenerators = {quor::Ref<PrefabGenerator>(extra)};
  // A disabled generator is skipped when running but keeps its place in the count and the index:
  // two from the world plus one from the look make 3, and the extra stays at index 2.
  b->SetEnabled(false);
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "extra"}));
  EXPECT_EQ(world->PrefabGeneratorsCount(), 3);
  EXPECT_EQ(world->GetPrefabGenerator(2), extra);
  EXPECT_EQ(world->GetPrefabGenerator(3), nullptr);
}

TEST_F(WorldGeneratorTest, ADisabledGeneratorKeepsItsInstances) {
  game->SetCurrentCustomizer(look);
  Frames(1);
  SettleTerrain();
  Frames(1);
  Object* first = world->GetInstance(1);
  ASSERT_NE(first, nullptr);
  platforms->SetEnabled(false);
  // Platform 1 is now out of view, but releasing it is the work of its own generator, which does
  // not run while disabled. Once enabled again, it hides the object in the next frame.
  view = {1000.0f, 1040.0f};
  Frames(1);
  SettleTerrain();
  Frames(1);
  EXPECT_EQ(world->GetInstance(1), first);
  EXPECT_TRUE(first->ActiveSelf());
  platforms->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(world->GetInstance(1), nullptr);
  EXPECT_FALSE(first->ActiveSelf());
}

TEST_F(WorldGeneratorTest, ClearsOnlyWhatItIsAskedTo) {
  game->SetCurrentCustomizer(look);
  Frames(1);
  SettleTerrain();
  Frames(1);
  Object* first = world->GetInstance(1);
  world->ClearOnPause();
  // The list of generators to clear on pause is still empty here, so pausing removes nothing.
  EXPECT_EQ(world->GetInstance(1), first);
  world->ToClearOnPause = {quor::Ref<PrefabGenerator>(platforms)};
  world->ClearOnPause();
  EXPECT_EQ(world->GetInstance(1), nullptr);
  // Clearing leaves the terrain standing, so a single frame is enough to place the platform again.
  Frames(1);
  ASSERT_NE(world->GetInstance(1), nullptr);
  world->ClearPrefabs();
  EXPECT_EQ(world->GetInstance(1), nullptr);
}

// On a long hop the lander can be far ahead of the camera: the ground and the platform under
// it are built all the same, so it lands instead of falling through nothing.
TEST_F(WorldGeneratorTest, TheGroundUnderALanderTheCameraDoesNotSeeIsBuilt) {
  Object* landerObject = Object::Create("Lander");
  game->CurrentLander.Reset(landerObject->AddComponent<Lander>());
  landerObject->GetTransform().SetPosition({1000.0f, 10.0f, 0.0f});
  game->SetCurrentCustomizer(look);
  Frames(1);
  SettleTerrain();
  Frames(1);
  EXPECT_TRUE(world->TerrainReady(0.0f)) << "what the camera sees";
  EXPECT_TRUE(world->TerrainReady(1000.0f - WorldGenerator::LanderMargin));
  EXPECT_TRUE(world->TerrainReady(1000.0f + WorldGenerator::LanderMargin));
  ASSERT_NE(world->GetInstance(4), nullptr) << "the platform under the lander";
  EXPECT_EQ(world->GetInstance(4)->GetTransform().Position().x, 1000.0f);
}

TEST_F(WorldGeneratorTest, ReoffsetMovesTheTerrain) {
  game->SetCurrentCustomizer(look);
  Frames(1);
  // One frame is enough, since only the position of the chunk object matters here and not its
  // mesh.
  const glm::vec3 before = terrain->CurrentChunks.front()->GetTransform().Position();
  world->Reoffset(7);
  EXPECT_EQ(terrain->CurrentChunks.front()->GetTransform().Position(), before - glm::vec3(7.0f, 0.0f, 0.0f));
}

// Walks the whole loop: every platform is placed where the list says once the terrain
// under it is built.
TEST_F(WorldGeneratorTest, AnswersEveryPlatformOnceItsTerrainIsBuilt) {
  // What is checked is the driver and the generator, over any terrain.
  auto* flat = terrain->GetObject().AddComponent<FlatTerrainGenerator>();
  Frames(1);
  // Swapped while no look is current, so no chunk has been built from the stepped layers yet.
  terrain->TerrainGenerator.Reset(flat);
  terrain->Clear();
  platforms->PrePosition = Resources::Load<PrePosition>("PlatformPositions");
  ASSERT_EQ(platforms->Count(), 10001);
  // Numbers just outside the list, 0 and 10002, give the zero vector instead of reading past its
  // ends.
  EXPECT_EQ(world->GetInstancePosition(0), glm::vec3(0.0f));
  EXPECT_EQ(world->GetInstancePosition(10002), glm::vec3(0.0f));
  game->Offset = 5000;
  game->SetCurrentCustomizer(look);
  Frames(1);
  SettleTerrain();
  // Each pass starts at the first platform not yet checked and builds 60 units around it. With
  // from = 100 it generates 95 to 155 and checks platforms up to 150, which leaves 5 units of
  // ground beyond the last one. The first platform is always within reach, so the loop advances.
  for (int n = 1; n <= 10001;) {
    const float from = world->GetInstancePosition(n).x;
    // The checks follow without a frame in between, so with false as the last argument the terrain
    // must be complete on return.
    world->Generate(from - 5.0f, from + 55.0f, false);
    // Every platform of the stretch is placed where the list says.
    for (; n <= 10001 && world->GetInstancePosition(n).x <= from + 50.0f; ++n) {
      const glm::vec3 at = world->GetInstancePosition(n);
      ASSERT_EQ(at, platforms->PrePosition->Values[static_cast<size_t>(n - 1)].Position - glm::vec3(5000.0f, 0, 0));
      ASSERT_TRUE(world->TerrainReady(at.x)) << n;
      Object* placed = world->GetInstance(n);
      ASSERT_NE(placed, nullptr) << n;
      ASSERT_EQ(placed->GetTransform().Position(), at) << n;
    }
  }
  // Thousands of platforms were placed, yet few objects exist: those left behind go to the pool
  // and are used again.
  EXPECT_LT(platforms->CurrentInstances.size() + platforms->InstancePool.size(), 20u);
}

}  // namespace
}  // namespace quor::testing::world
