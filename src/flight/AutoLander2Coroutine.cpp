/*
 * Plans flights for the live lander like its base class, but spreads the hill climb over many
 * frames instead of finishing it within one. An endless routine waits until the lander rests on a
 * platform, then awaits a search; that search awaits one climb per base plan and passes the
 * cheapest plan to Fly. Each climb reports through an out container owned by the awaiting routine.
 * Since the lander can vanish between frames, the routines hold it by Ref and test it again after
 * every wait.
 */
#include "flight/AutoLander2Coroutine.h"

#include <chrono>

#include "core/Game.h"
#include "core/GameInput.h"
#include "flight/AutopilotWorld.h"
#include "flight/Bounce.h"
#include "platform/app/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"
#include "world/Floor.h"

QUOR_COMPONENT(AutoLander2Coroutine);

AutoLander2Coroutine::AutoLander2Coroutine() {
  MaxSteps = 130;
  GenerateSeed = true;
}

void AutoLander2Coroutine::OnBegin() {
  AutoLander2::OnBegin();
  StartRoutine(UpdateCoroutine());
}

// Narrows collisions to floors and to bodies carrying Bounce; a collider with neither, such as one
// without a rigid body or Floor, does not make a path a collision.
bool AutoLander2Coroutine::CountsAsCollision(const quor::Collider& collider) const {
  if (collider.GetObject().GetComponent<Floor>()) return true;
  const quor::RigidBody* body = collider.AttachedRigidBody();
  return body && body->GetObject().GetComponent<Bounce>();
}

quor::Routine AutoLander2Coroutine::UpdateCoroutine() {
  while (!(AutopilotWorld::LiveLander() && Game::Instance().Ready)) co_await quor::NextFrame();
  if (!init) Init();
  for (;;) {
    Lander* lander = AutopilotWorld::LiveLander();
    GameInput* input = GameInput::HasInstance() ? &GameInput::Instance() : nullptr;
    if (lander) {
      // In flight, or with Launch already raised, the flag is cleared and no search starts this
      // frame.
      if (!Game::Instance().OnPlatform || (input && input->Launch)) {
        if (input) input->Launch = false;
      } else {
        const glm::vec3 target = TargetFor(AutopilotWorld::LanderPlatform());
        const quor::Collider* grab = AutoGrabCoin ? FindCoin(*lander, target) : nullptr;
        // Awaiting keeps this loop from starting a second search while one is running.
        co_await OptimizeCoroutine(quor::Ref<Lander>(lander), target, grab);
      }
    }
    co_await quor::NextFrame();
  }
}

quor::Routine AutoLander2Coroutine::OptimizeCoroutine(quor::Ref<Lander> lander, glm::vec3 target,
                                                      const quor::Collider* grab) {
  const auto started = std::chrono::steady_clock::now();
  NewRandom();
  for (FlightPlan& base : BaseFlightPlans) base.Result.reset();
  FlightPlan best;
  bool found = false;
  for (int i = 0; i < Tries; ++i) {
    if (!lander) co_return;
    FlightPlanContainer outcome;
    switch (CurrentStrategy) {
      case Strategy::OptimizeRandom:
        co_await GetBestFlightPlanCoroutine(lander, target, grab, &outcome);
        break;
      case Strategy::PlayRecorded:
        quor::Log::Error("The frame-stepped planner does not replay recorded flights");
        co_return;
      default:
        if (!RunStrategy(*lander, target, grab, outcome.Value)) co_return;
        break;
    }
    // A climb that lost its lander leaves the container empty, so a missing result ends the search
    // without a launch.
    if (!outcome.Value.Result) co_return;
    // The first outcome is taken unconditionally; a later one must be strictly cheaper, so ties
    // keep the earlier plan.
    if (!found || Cheaper(outcome.Value, best)) best = outcome.Value;
    found = true;
    co_await quor::NextFrame();
  }
  if (!found || !lander) co_return;
  Fly(*lander, best, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

quor::Routine AutoLander2Coroutine::GetBestFlightPlanCoroutine(quor::Ref<Lander> lander, glm::vec3 target,
                                                               const quor::Collider* grab, FlightPlanContainer* out) {
  if (!lander) co_return;
  const glm::vec3 start = lander->GetTransform().Position();
  std::vector<FlightPlan> climbed;
  for (const FlightPlan& base : BaseFlightPlans) {
    FlightPlanContainer climb;
    co_await OptimizeRandomCoroutine(lander, start, base, target, grab, &climb);
    if (!lander) co_return;
    climbed.push_back(climb.Value);
  }
  out->Value = GetBestPlanInList(climbed);
}

quor::Routine AutoLander2Coroutine::OptimizeRandomCoroutine(quor::Ref<Lander> lander, glm::vec3 startPosition,
                                                            FlightPlan plan, glm::vec3 target,
                                                            const quor::Collider* grab, FlightPlanContainer* out) {
  if (!lander) co_return;
  searchLander_ = lander.Get();
  plan = Evaluated(*lander, startPosition, plan, target, grab);
  for (int step = 0; step < MaxSteps; ++step) {
    FlightPlan child = Evaluated(*lander, startPosition, Mutate(plan), target, grab);
    if (Cheaper(child, plan)) plan = std::move(child);
    // Step 0 also yields: if MutationsPerFrame were 10, 130 steps would pause 13 times, at 0, 10
    // and so on up to 120.
    if (step % MutationsPerFrame == 0) {
      out->Value = plan;
      co_await quor::NextFrame();
      if (!lander) co_return;
      // Set again after each wait, because mutations that evaluate read this shared pointer.
      searchLander_ = lander.Get();
    }
  }
  out->Value = plan;
}
