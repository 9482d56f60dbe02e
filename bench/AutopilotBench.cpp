/*
 * Boots the real game headless until it reports ready, then times the flight planner alone on the
 * resting lander. The pilot component is added by hand and its search is called directly, so no
 * engine frame runs inside the timed loop. Save data goes to a scratch folder, which is set before
 * the engine exists and deleted after it is gone.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/AutoLander2.h"
#include "flight/Lander.h"
#include "platform/engine/Engine.h"
#include "platform/app/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"

namespace {

// One whole search of the planning autopilot (seven hill climbs, 497 evaluations) from
// platform 1 toward platform 2, over the terrain of the real game.
void BM_PlanningSearch(benchmark::State& state) {
  // The process id keeps runs going on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("quor-bench-autopilot-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  quor::Paths::SetPersistentData(dir.string());
  quor::Preferences::Forget();
  SaveGame::Forget();
  quor::Log::SetConsoleEnabled(false);
  {
    quor::Engine engine;
    engine.Scenes().LoadAdditive("Splash");
    for (int frame = 0; frame < 2000 && !(Game::HasInstance() && Game::Instance().Ready); ++frame) engine.Frame();
    if (!Game::HasInstance() || !Game::Instance().Ready) {
      state.SkipWithError("the game never became ready");
      return;
    }
    for (int i = 0; i < 30; ++i) engine.Frame();
    Lander& lander = *Game::Instance().CurrentLander;
    auto* pilot = lander.GetObject().AddComponent<AutoLander2>();
    pilot->SetEnabled(false);
    pilot->Launch = false;
    pilot->Init();
    const glm::vec3 target = pilot->TargetFor(SaveGame::Instance().LanderPlatform());
    int evaluations = 0;
    for (auto _ : state) {
      // Evaluations() is a running total, so the difference gives the count of one search.
      const int before = pilot->Evaluations();
      pilot->Optimize(lander, target, nullptr);
      evaluations = pilot->Evaluations() - before;
    }
    state.counters["evaluations"] = evaluations;
    state.counters["cost"] = pilot->FlightPlanCost(pilot->CurrentFlightPlan);
  }
  // The inner block has ended the engine by now, so the cached save and preferences are dropped
  // before their folder goes.
  SaveGame::Forget();
  quor::Preferences::Forget();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlanningSearch)->Unit(benchmark::kMillisecond);

}  // namespace
