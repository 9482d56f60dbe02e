#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/app/Log.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Object.h"
#include "platform/storage/Resources.h"
#include "world/BaseTerrainChunk.h"
#include "world/MeshData.h"
#include "world/PrePosition.h"
#include "world/TerrainGenerator.h"

namespace {

// One chunk of the game-plane terrain, both groups, as the game builds it: the meshes, their
// upload and the collider, until a ray finds the new ground.
void BM_ChunkMeshBuild(benchmark::State& state) {
  quor::Log::SetConsoleEnabled(false);
  quor::Engine engine;
  TerrainGenerator stack;
  stack.CreateDefaultLayers();
  quor::Object* terrain = quor::Object::Create("Terrain");
  BaseTerrainChunk* chunk = BaseTerrainChunk::Create(terrain->GetTransform(), stack);
  int index = 0;
  int hits = 0;
  for (auto _ : state) {
    chunk->Chunk->GenerateTerrain((index++ % 13073) * 10, 10, false);
    hits += quor::Physics::Raycast({5.0f, 100.0f, -2.0f}, {0.0f, -1.0f, 0.0f});
  }
  state.counters["hit"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ChunkMeshBuild)->Unit(benchmark::kMillisecond);

// The three authored position lists read as the game's first scene reads them.
void BM_PositionListsLoad(benchmark::State& state) {
  quor::Log::SetConsoleEnabled(false);
  size_t positions = 0;
  for (auto _ : state) {
    positions = 0;
    for (const char* name : {"PlatformPositions", "CoinPositions", "FloatPositions"}) {
      positions += quor::Resources::Load<PrePosition>(name)->Values.size();
    }
    state.PauseTiming();
    quor::Resources::Unload();
    state.ResumeTiming();
  }
  state.counters["positions"] = static_cast<double>(positions);
}
BENCHMARK(BM_PositionListsLoad)->Unit(benchmark::kMillisecond);

}  // namespace
