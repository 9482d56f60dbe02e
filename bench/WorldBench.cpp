#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "core/Game.h"
#include "core/Jobs.h"
#include "platform/app/Engine.h"
#include "platform/app/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Content.h"
#include "world/CameraView.h"
#include "world/WorldCustomizer.h"
#include "world/WorldGenerator.h"

namespace quor::bench {
namespace {

// One frame of the world driver with the default world while the camera flies along the
// game plane at `speed` units a second, seeing 60 units of it: terrain chunks and platforms
// come and go, meshes are made on the job thread and uploaded in the frame.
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
  CameraView::Stretch() = [&x](float z) -> std::optional<std::pair<float, float>> {
    // Farther depths show more, as through a perspective camera at z = -30.
    const float half = 30.0f * (z + 30.0f) / 30.0f;
    return std::pair{x - half, x + half};
  };
  ::Game::Instance().SetCurrentCustomizer(Object::FindFirst<WorldCustomizer>());
  const float step = static_cast<float>(state.range(0)) / 60.0f;
  // Past the first frames and their meshes on the main thread.
  for (int i = 0; i < 30; ++i) {
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (auto _ : state) {
    x += step;
    engine.Frame();
  }
  state.counters["chunks"] =
      static_cast<double>(WorldGenerator::Instance().BaseTerrain->CurrentChunks.size());
  CameraView::Stretch() = {};
  Content::ClearOverlays();
}
BENCHMARK(BM_WorldFrameInFlight)->Arg(8)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quor::bench
