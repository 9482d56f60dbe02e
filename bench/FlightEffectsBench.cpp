#include <benchmark/benchmark.h>

#include <filesystem>

#include <unistd.h>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/BoneExploder.h"
#include "flight/Lander.h"
#include "platform/engine/Engine.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Object.h"
#include "platform/input/InputInjection.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "support/BootFromSplash.h"
#include "world/PrefabGenerator.h"

namespace {

// 2000 live particles: one step of their simulation and their camera-facing quads.
void BM_Particles2000(benchmark::State& state) {
  quor::Log::SetConsoleEnabled(false);
  quor::Engine engine;
  auto* p = quor::Object::Create("Plume")->AddComponent<quor::ParticleSystem>();
  p->Stop(true);
  p->MaxParticles = 2000;
  p->StartLifetime = {1e6f, 1e6f};
  p->StartSpeed = {1, 3};
  p->ConeAngle = 30;
  p->GravityModifier = 0.5f;
  p->Drag = 1.0f;
  p->Emit(2000);
  for (auto _ : state) {
    p->Simulate(1.0f / 60.0f);
    p->PrepareDraw({1, 0, 0}, {0, 1, 0});
    benchmark::DoNotOptimize(p->DrawnMesh());
  }
  state.counters["live"] = p->ParticleCount();
}
BENCHMARK(BM_Particles2000)->Unit(benchmark::kMicrosecond);

// A frame of physics while a crash's debris tumbles on a ground slab (the explosion's
// first three seconds, pieces still colliding).
void BM_CrashDebrisFrame(benchmark::State& state) {
  quor::Log::SetConsoleEnabled(false);
  quor::Engine engine;
  engine.Scenes().LoadNow("MaxLander");
  quor::Object* ground = quor::Object::Create("Ground");
  ground->GetTransform().SetPosition({0, -1, 0});
  ground->AddComponent<quor::BoxCollider>()->SetSize({200, 2, 20});
  auto* lander = quor::Object::FindFirst<Lander>();
  lander->GetTransform().SetPosition({0, 3, 0});
  engine.Frame();
  auto* exploder = lander->GetComponent<BoneExploder>();
  int frames = 0;
  for (auto _ : state) {
    if (frames % 150 == 0) {
      state.PauseTiming();
      exploder->Explode({2, -6, 0});
      state.ResumeTiming();
    }
    engine.Frame();
    ++frames;
  }
  state.counters["pieces"] = static_cast<double>(exploder->BoneGroups.size());
}
BENCHMARK(BM_CrashDebrisFrame)->Unit(benchmark::kMicrosecond);

// One whole headless frame of the real game in flight over the dressed world: plants, small
// plants, cows, rocks, birds and rabbits placed and recycled as the lander flies along on one
// thruster with its plume burning.
void BM_DressedWorldFrameInFlight(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("quor-bench-dressed-" + std::to_string(::getpid()));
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
    int placed = 0;
    for (const char* name : {"Plants", "SmallPlants", "Cows", "Rocks", "Birds", "Bunnies"}) {
      if (quor::Object* o = quor::Object::FindByName(name)) placed += static_cast<int>(o->GetComponent<PrefabGenerator>()->CurrentInstances.size());
    }
    state.counters["placed"] = placed;
    state.counters["plume"] = lander.LeftParticles ? lander.LeftParticles->ParticleCount() : 0;
  }
  SaveGame::Forget();
  quor::Preferences::Forget();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DressedWorldFrameInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
