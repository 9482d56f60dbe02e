#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "collection/CharacterSelectView.h"
#include "collection/Characters.h"
#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "platform/app/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputInjection.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Files.h"
#include "support/BootFromSplash.h"
#include "world/WorldCustomizer.h"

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

// The frames from "Splash" to the game's being ready; the number of frames, or -1 when it
// never gets there. `onFrame` sees each frame's number and its wall time in seconds.
template <class F>
int BootToReady(quor::Engine& engine, F onFrame) {
  engine.Scenes().LoadAdditive("Splash");
  for (int frame = 1; frame < 2000; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    engine.Frame();
    onFrame(frame, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (Game::HasInstance() && Game::Instance().Ready) return frame;
  }
  return -1;
}

int BootToReady(quor::Engine& engine) {
  return BootToReady(engine, [](int, double) {});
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

// The longest single frame from an empty engine to the game resting on platform 1: the
// hitch a player would see while the splash shows. Every engine starts cold, as a new
// process does. "over_4ms" counts the frames of a start above 4 ms (the most of any run).
void BM_StartWorstFrame(benchmark::State& state) {
  ScratchSave save;
  int worstFrame = 0;
  int mostOver = 0;
  double worstOfAll = 0.0;
  for (auto _ : state) {
    double worst = 0.0;
    int over = 0;
    {
      quor::Engine engine;
      const int frames = BootToReady(engine, [&](int frame, double seconds) {
        over += seconds > 4e-3;
        if (seconds <= worst) return;
        worst = seconds;
        worstFrame = frame;
      });
      if (frames < 0) {
        state.SkipWithError("the game never became ready");
        return;
      }
    }
    state.SetIterationTime(worst);
    worstOfAll = std::max(worstOfAll, worst);
    mostOver = std::max(mostOver, over);
  }
  // The mean of the runs is the figure; the frame is the last run's worst, the worst of all in ms.
  state.counters["frame"] = worstFrame;
  state.counters["worst_ms"] = worstOfAll * 1e3;
  state.counters["over_4ms"] = mostOver;
}
BENCHMARK(BM_StartWorstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// One whole headless frame while the lander flies along the world under the ceiling on one
// thruster (world generation, physics, camera), fuel never running out.
void BM_FrameInFlight(benchmark::State& state) {
  ScratchSave save;
  quor::Engine engine;
  if (BootToReady(engine) < 0) {
    state.SkipWithError("the game never became ready");
    return;
  }
  // The guided first flight would hold the lander after its take-off.
  quor::testing::WithoutStartTutorial();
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

// Switching character from the carousel: from the tap on Play to the end of the first frame
// that draws the new lander in its own world, alternating between two characters of
// different worlds. "frames" is how many frames the switch takes.
void BM_CharacterSwitch(benchmark::State& state) {
  ScratchSave save;
  quor::Engine engine;
  if (BootToReady(engine) < 0) {
    state.SkipWithError("the game never became ready");
    return;
  }
  for (int i = 0; i < 30; ++i) engine.Frame();
  const std::string ids[] = {"Pellu", "Strax"};
  for (const auto& id : ids) SaveGame::Instance().SetCharacterOwned(id, true);
  CharacterSelectView* carousel = Gui::Views() ? Gui::Views()->CharacterSelect.Get() : nullptr;
  if (!carousel) {
    state.SkipWithError("there is no carousel");
    return;
  }
  int n = 0, frames = 0;
  for (auto _ : state) {
    const std::string& id = ids[n++ % 2];
    const Character* next = Characters::ByName(id);
    carousel->ShowAnimated();
    engine.Frame();
    const auto start = std::chrono::steady_clock::now();
    carousel->LoadCharacter(id);
    frames = 0;
    auto arrived = [&] {
      const WorldCustomizer* look = Game::Instance().CurrentCustomizer();
      return SaveGame::Instance().CurrentCharacter() == id && look &&
             quor::SceneManager::Get().SceneOf(look->GetObject()).Name() == next->World;
    };
    while (!arrived() && frames < 600) {
      engine.Frame();
      ++frames;
    }
    // The first frame drawn with the new lander and world.
    engine.Frame();
    ++frames;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_CharacterSwitch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
