#include <benchmark/benchmark.h>

#include "world/MeshData.h"
#include "world/TerrainGenerator.h"

namespace {

// One chunk of the game-plane terrain, both groups, as the job thread builds it.
void BM_ChunkMeshBuild(benchmark::State& state) {
  TerrainGenerator stack;
  stack.CreateDefaultLayers();
  auto chunk = stack.GetChunk();
  int index = 0;
  for (auto _ : state) {
    chunk->GenerateTerrain((index++ % 13073) * 10, 10, false);
    benchmark::DoNotOptimize(chunk->chunkLayers[0]->RenderMesh()->Vertices.data());
  }
}
BENCHMARK(BM_ChunkMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace
