#include <benchmark/benchmark.h>

#include "flight/BoneExploder.h"
#include "flight/Lander.h"
#include "platform/app/Engine.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"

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

}  // namespace
