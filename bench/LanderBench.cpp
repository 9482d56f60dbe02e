/*
 * Times the lander's two steps in isolation, on a bare scene of a game, an input component and one
 * lander. Flight sets up the state, and the benchmarks then call the steps directly rather than
 * through engine frames, so rendering, collision and the input component's own step stay out of
 * the figures.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "core/Game.h"
#include "core/GameInput.h"
#include "flight/Lander.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/engine/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Object.h"

namespace {

// The current lander in flight with both thrusters held: its per-frame step (input, falling
// fast, plumes, thrust, taps, animator) and its physics step (ceiling, thrust, fuel).
struct Flight {
  std::unique_ptr<quor::Engine> engine;
  Lander* lander = nullptr;

  Flight() {
    quor::Log::SetConsoleEnabled(false);
    engine = std::make_unique<quor::Engine>();
    quor::Time::SetFixedDeltaTime(0.02f);
    quor::Object* core = quor::Object::Create("Game");
    Game* game = core->AddComponent<Game>();
    GameInput* input = core->AddComponent<GameInput>();
    quor::Object* o = quor::Object::Create("Max");
    o->GetTransform().SetPosition({0, 20, 0});
    o->AddComponent<quor::RigidBody>()->SetUseGravity(false);
    o->AddComponent<quor::CapsuleCollider>();
    lander = o->AddComponent<Lander>();
    game->CurrentLander = lander;
    game->Ready = true;
    game->OnPlatform = false;
    // This frame comes before the flags below are set. No engine frame follows it, so the input
    // component does not step again and both thrusters stay held.
    engine->Frame();
    lander->InfiniteFuel = true;
    input->Left = input->Right = true;
  }
};

void BM_LanderFrameStep(benchmark::State& state) {
  Flight flight;
  for (auto _ : state) flight.lander->UpdateNow();
}
BENCHMARK(BM_LanderFrameStep);

void BM_LanderPhysicsStep(benchmark::State& state) {
  Flight flight;
  // One frame step first takes in the held input, so the physics steps run with the thrusters on.
  flight.lander->UpdateNow();
  for (auto _ : state) flight.lander->OnPhysicsStep();
}
BENCHMARK(BM_LanderPhysicsStep);

}  // namespace
