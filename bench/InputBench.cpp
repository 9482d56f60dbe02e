/*
 * Measures two stages of touch input separately: folding raw finger events into a snapshot, and
 * GameInput's reading of such a snapshot. The first drives a builder of its own with no engine;
 * the second injects fingers into a running engine and then calls the component's step directly.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "core/Game.h"
#include "core/GameInput.h"
#include "platform/app/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputFrameBuilder.h"
#include "platform/input/InputInjection.h"
#include "platform/scene/Object.h"

namespace {

constexpr int Fingers = 10;

// One frame's snapshot while ten fingers are down and each moves once.
void BM_InputSnapshotTenTouches(benchmark::State& state) {
  using K = quor::InputEvent::Kind;
  quor::InputFrameBuilder builder;
  quor::InputSnapshot snapshot;
  std::vector<quor::InputEvent> events;
  for (int i = 0; i < Fingers; ++i) events.push_back(quor::InputEvent::ForFinger(K::FingerDown, 0, i, {100.0f * i, 500.0f}));
  // The fingers must go down before the loop, so that its moves belong to touches already in the
  // snapshot.
  builder.Build(events, snapshot);
  events.clear();
  for (int i = 0; i < Fingers; ++i) events.push_back(quor::InputEvent::ForFinger(K::FingerMove, 0, i, {100.0f * i, 500.0f}));
  float y = 0.0f;
  for (auto _ : state) {
    // A new height on each pass makes every move a real change of position.
    y += 1.0f;
    for (auto& e : events) e.Position.y = y;
    builder.Build(events, snapshot);
    benchmark::DoNotOptimize(snapshot.Touches.data());
  }
  state.SetItemsProcessed(state.iterations() * Fingers);
}
BENCHMARK(BM_InputSnapshotTenTouches);

// GameInput's frame step over a snapshot holding ten fingers, held (0) or all just down (1).
void BM_GameInputFrameStep(benchmark::State& state) {
  quor::Log::SetConsoleEnabled(false);
  quor::Engine engine;
  quor::Object::Create("Game")->AddComponent<Game>();
  auto* input = quor::Object::Create("Input")->AddComponent<GameInput>();
  engine.Frame();
  for (int i = 0; i < Fingers; ++i) quor::InputInjection::FingerDown(i, {100.0f * i, 500.0f});
  engine.Frame();
  // One more frame turns the new touches into held ones. With argument 1 it is skipped, and as the
  // loop runs no engine frame, the touches stay just down throughout.
  if (state.range(0) == 0) engine.Frame();
  for (auto _ : state) {
    input->OnFrame();
    benchmark::DoNotOptimize(input->Left);
  }
}
BENCHMARK(BM_GameInputFrameStep)->Arg(0)->Arg(1);

}  // namespace
