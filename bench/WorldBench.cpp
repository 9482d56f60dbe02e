#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/Game.h"
#include "core/Jobs.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Content.h"
#include "world/CameraView.h"
#include "world/WorldCustomizer.h"
#include "world/WorldGenerator.h"

namespace quor::bench {
namespace {

// Until the job thread has run every job queued so far. In the game a frame lasts 16.7 ms
// and the job thread keeps up in that time; a benchmark's frames follow one another at
// once, so it lets the job thread catch up between them.
void DrainJobs() {
  std::atomic<bool> done{false};
  ::Jobs::Instance().AddJob([&done] { done.store(true, std::memory_order_release); });
  while (!done.load(std::memory_order_acquire)) std::this_thread::yield();
}

// One frame of the world driver with the default world while the camera flies along the
// game plane at `speed` units a second of game time, seeing 60 units of it: terrain chunks
// and platforms come and go, meshes are made on the job thread and uploaded in the frame.
void BM_WorldFrameInFlight(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Content::SetOverlay("scenes/WorldBench.json", R"({"objects": [
    {"name": "Jobs", "components": [{"type": "Jobs"}]},
    {"name": "Game", "components": [{"type": "Game", "DefaultPlatform": {"template": "DefaultPlatform"}}]},
    {"template": "WorldGenerator"}]})");
  Engine engine;
  engine.Scenes().LoadNow("WorldBench");
  engine.Scenes().LoadNow("DefaultWorld");
  float x = 0.0f;
  CameraView::Stretch = [&x](float z) -> std::optional<std::pair<float, float>> {
    // Farther depths show more, as through a perspective camera at z = -30.
    const float half = 30.0f * (z + 30.0f) / 30.0f;
    return std::pair{x - half, x + half};
  };
  ::Game::Instance().SetCurrentCustomizer(Object::FindFirst<WorldCustomizer>());
  const auto speed = static_cast<float>(state.range(0));
  // Past the first frames, with every terrain of the first view built.
  for (int i = 0; i < 10 || !WorldGenerator::Instance().TerrainReady(); ++i) {
    engine.Frame();
    DrainJobs();
  }
  for (auto _ : state) {
    x += speed * Time::DeltaTime();
    engine.Frame();
    state.PauseTiming();
    DrainJobs();
    state.ResumeTiming();
  }
  state.counters["chunks"] =
      static_cast<double>(WorldGenerator::Instance().BaseTerrain->CurrentChunks.size());
  Content::ClearOverlays();
}
BENCHMARK(BM_WorldFrameInFlight)->Arg(8)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quor::bench
