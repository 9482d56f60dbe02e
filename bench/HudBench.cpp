#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "interface/ComboCounterView.h"
#include "interface/CreditCounterView.h"
#include "interface/FuelBarView.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "platform/app/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputInjection.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"

namespace {

// One whole headless frame of the real game in flight from platform 8 on one thruster, with the
// head-up display on screen: the fuel bar following a tank that never runs dry, and the coin and
// combo counters (a supply box has been opened), the coin counter counting up a gain.
// The flight has a set length, 20 s (a hop) or 100 s: the camera keeps the next platform in
// view while the lander flies on, so the world built between them, and each frame with it,
// grows all the way; a length left to the benchmark's timer would make the figure depend on
// that timer.
void BM_FrameInFlightWithHud(benchmark::State& state, int /*frames*/) {
  const auto dir = std::filesystem::temp_directory_path() / ("quor-bench-hud-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  quor::Paths::SetPersistentData(dir.string());
  quor::Preferences::Forget();
  SaveGame::Forget();
  quor::Log::SetConsoleEnabled(false);
  {
    quor::Engine engine;
    SaveGame& save = SaveGame::Instance();
    save.SetLanderPlatform(8);
    save.SetMaxLanderPlatform(8);
    save.SetSupplyBoxCount(1);
    save.SetCoins(180);
    save.SetCombo(9);
    save.SetTargetStartCombo(6);
    save.SetTargetCombo(12);
    engine.Scenes().LoadAdditive("Splash");
    for (int frame = 0; frame < 2000 && !(Game::HasInstance() && Game::Instance().Ready); ++frame) engine.Frame();
    if (!Game::HasInstance() || !Game::Instance().Ready || !Gui::Views()) {
      state.SkipWithError("the game never became ready");
      return;
    }
    for (int i = 0; i < 30; ++i) engine.Frame();
    Lander& lander = *Game::Instance().CurrentLander;
    lander.MaxFuel = 1.0e9f;
    lander.Fuel = lander.MaxFuel;
    lander.Launch();
    engine.Frame();
    quor::InputInjection::KeyDown(quor::KeyCode::LeftArrow);
    for (int i = 0; i < 60; ++i) engine.Frame();
    GuiViews& views = *Gui::Views();
    int frame = 0;
    for (auto _ : state) {
      // A gain every second keeps the counter counting.
      if (++frame % 60 == 0) {
        save.SetCoins(save.Coins() + 50);
        views.CreditCounter->Count(50);
      }
      engine.Frame();
    }
    state.counters["fuelBar"] = views.FuelBar->Visible;
    state.counters["coins"] = views.CreditCounter->Visible;
    state.counters["combo"] = views.ComboCounter->Visible;
  }
  SaveGame::Forget();
  quor::Preferences::Forget();
  std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_FrameInFlightWithHud, hop, 1200)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK_CAPTURE(BM_FrameInFlightWithHud, long_flight, 6000)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
