/*
 * Measures the engine without any game content: the cost of a frame as the number of ticking
 * components grows, and the cost of building a scene from text. Both use objects made on the spot,
 * and the scene text is served through a content overlay instead of a file.
 */
#include <benchmark/benchmark.h>

#include "platform/app/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Content.h"

namespace {

class Ticker : public quor::Component {
 public:
  int ticks = 0;
  void OnFrame() override { ++ticks; }
  void OnPhysicsStep() override { ++ticks; }
};

// One frame of the engine with N objects that each take part in the frame.
void BM_FrameWithComponents(benchmark::State& state) {
  quor::Log::SetConsoleEnabled(false);
  quor::Engine engine;
  for (int i = 0; i < state.range(0); ++i) quor::Object::Create("T")->AddComponent<Ticker>();
  // The first frame runs untimed, so one-time work for the new components stays out of the figure.
  engine.Frame();
  for (auto _ : state) engine.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithComponents)->Arg(100)->Arg(1000)->Arg(10000);

// Building a scene of N objects from its JSON text.
void BM_SceneLoad(benchmark::State& state) {
  quor::Log::SetConsoleEnabled(false);
  std::string json = "{\"objects\": [";
  for (int i = 0; i < state.range(0); ++i) {
    json += std::string(i ? "," : "") + "{\"name\": \"O" + std::to_string(i) +
            "\", \"position\": [1, 2, 3], \"children\": [{\"name\": \"C\"}]}";
  }
  json += "]}";
  quor::Content::SetOverlay("scenes/BenchScene.json", json);
  quor::Engine engine;
  for (auto _ : state) {
    auto scene = engine.Scenes().LoadNow("BenchScene");
    // Unloading and the frame after it are untimed, so the figure covers LoadNow alone and scenes
    // don't pile up between passes.
    state.PauseTiming();
    engine.Scenes().Unload(scene);
    engine.Frame();
    state.ResumeTiming();
  }
  quor::Content::ClearOverlays();
}
BENCHMARK(BM_SceneLoad)->Arg(1000);

}  // namespace
