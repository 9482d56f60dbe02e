#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "interface/Gui.h"
#include "interface/GuiView.h"
#include "platform/anim/Sequence.h"
#include "platform/engine/Engine.h"
#include "platform/app/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Content.h"
#include "platform/storage/Files.h"

namespace quor::bench::gui {
namespace {

// A GUI root with `views` top-level views side by side, each a panel holding a button
// with a pressed look; the first `visible` are shown.
void Start(Engine& engine, int views, int visible) {
  Log::SetConsoleEnabled(false);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "quor-gui-bench";
  std::filesystem::create_directories(data);
  Paths::SetPersistentData(data.string());
  std::string children;
  for (int i = 0; i < views; ++i) {
    const float x = 32.0f + 31.0f * static_cast<float>(i);
    children += R"(, {"name": "View)" + std::to_string(i) + R"(", "components": [{"type": "GuiView"}], "children": [
      {"name": "Button", "position": [)" + std::to_string(x) + R"(, 360, 0], "components": [
        {"type": "quor.BoxCollider2D", "Size": [30, 60]}, {"type": "GuiButton"}], "children": [
        {"name": "Art", "layer": "UI"},
        {"name": "Down", "components": [{"type": "quor.Sequence", "Preset": "PressIn"}]}]}]})";
  }
  Content::SetOverlay("scenes/GuiBench.json", R"({"objects": [{"name": "Gui", "components": [{"type": "Gui", "GuiCamera": "Gui/GuiCamera"}],
    "children": [{"name": "GuiCamera", "position": [640, 360, -15], "components": [{"type": "quor.Camera", "Orthographic": true,
      "OrthographicSize": 360, "ClearFlags": 1, "CullingMask": 32}]})" + children + "]}]}");
  engine.Scenes().LoadNow("GuiBench");
  engine.RunFrames(2);
  int shown = 0;
  for (auto& child : Gui::Instance()->GetObject().Children()) {
    auto* view = child->GetComponent<GuiView>();
    if (view && shown++ < visible) view->Show();
  }
  engine.RunFrames(2);
}

// The hit test and the bubbling of one touch's begin and end over the last of 40 views.
void BM_GuiRouteOneTouch(benchmark::State& state) {
  Engine engine;
  Start(engine, 40, 40);
  Gui& gui = *Gui::Instance();
  const glm::vec3 at(32.0f + 31.0f * 39.0f, 360.0f, 0.0f);
  for (auto _ : state) {
    gui.TouchBegan(0, at);
    gui.TouchEnded(0, at);
  }
  benchmark::DoNotOptimize(gui.IsGrabbingAny());
}
BENCHMARK(BM_GuiRouteOneTouch);

// One headless frame of a GUI of 40 views of which 10 are shown, nothing else in the scene.
void BM_GuiFrame40Views10Visible(benchmark::State& state) {
  Engine engine;
  Start(engine, 40, 10);
  for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_GuiFrame40Views10Visible)->Unit(benchmark::kMicrosecond);

// The same frame with no GUI at all, to tell the GUI's share from the engine's own.
void BM_GuiFrameEmpty(benchmark::State& state) {
  Engine engine;
  Start(engine, 0, 0);
  for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_GuiFrameEmpty)->Unit(benchmark::kMicrosecond);

// A frame in which 50 sequences play (each restarted when it ends).
void BM_Gui50PlayingSequences(benchmark::State& state) {
  Engine engine;
  Start(engine, 50, 50);
  std::vector<GuiView*> buttons;
  for (auto& child : Gui::Instance()->GetObject().Children()) {
    if (child->GetComponent<GuiView>()) buttons.push_back(child->GetTransform().Find("Button")->GetObject().GetComponent<GuiView>());
  }
  for (auto _ : state) {
    for (GuiView* b : buttons) {
      if (!b->IsPlaying()) b->Play("Down");
    }
    engine.Frame();
  }
}
BENCHMARK(BM_Gui50PlayingSequences)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quor::bench::gui
