#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "platform/app/Engine.h"
#include "platform/app/Log.h"
#include "platform/input/InputInjection.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Files.h"

namespace {

// A fresh save in a folder of its own, so a run never touches the player's.
struct ScratchSave {
  ScratchSave() {
    dir = std::filesystem::temp_directory_path() / ("quor-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    quor::Paths::SetPersistentData(dir.string());
    quor::Log::SetConsoleEnabled(false);
  }
  ~ScratchSave() {
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

int BootToReady(quor::Engine& engine) {
  engine.Scenes().LoadAdditive("Splash");
  for (int frame = 1; frame < 2000; ++frame) {
    engine.Frame();
    if (Game::HasInstance() && Game::Instance().Ready) return frame;
  }
  return -1;
}

// From an empty engine to the game resting on platform 1, headless.
void BM_StartToReady(benchmark::State& state) {
  ScratchSave save;
  int frames = 0;
  for (auto _ : state) {
    quor::Engine engine;
    frames = BootToReady(engine);
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_StartToReady)->Unit(benchmark::kMillisecond)->Iterations(5);

// One whole headless frame while the lander flies along the world under the ceiling on one
// thruster (world generation, physics, camera), fuel never running out.
void BM_FrameInFlight(benchmark::State& state) {
  ScratchSave save;
  quor::Engine engine;
  if (BootToReady(engine) < 0) {
    state.SkipWithError("the game never became ready");
    return;
  }
  for (int i = 0; i < 30; ++i) engine.Frame();
  Lander& lander = *Game::Instance().CurrentLander;
  lander.InfiniteFuel = true;
  lander.Launch();
  engine.Frame();
  quor::InputInjection::KeyDown(quor::KeyCode::LeftArrow);
  for (int i = 0; i < 120; ++i) engine.Frame();
  for (auto _ : state) engine.Frame();
  state.counters["x"] = lander.GetTransform().Position().x + static_cast<float>(Game::Instance().Offset);
}
BENCHMARK(BM_FrameInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
