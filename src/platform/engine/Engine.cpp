/*
 * Runs the program's frame loop over the scene graph and the registered modules. Module factories
 * are collected in a static list, and each new engine sorts them by order and builds its modules
 * from its config. Frame then sets the clock, lets the modules and components take their turns
 * through physics, update and rendering, and leaves destroys and unloads to the end. Teardown
 * clears the scenes while the modules still exist, because components may call on them as they go.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/app/Application.h"
#include "platform/app/Errors.h"
#include "platform/app/Log.h"
#include "platform/app/MainThread.h"
#include "platform/app/RunState.h"
#include "platform/app/Time.h"
#include "platform/scene/SceneManager.h"

namespace quor {
namespace {

Engine* current = nullptr;

// A frame never runs more physics steps than this; the rest of its time is dropped.
constexpr int MaxPhysicsStepsPerFrame = 64;

struct ModuleRecord {
  int order;
  std::type_index type;
  ModuleFactory factory;
};

// A static inside the function is built on first use, so registrations from other files' static
// initialisers find it ready whatever order they run in.
std::vector<ModuleRecord>& ModuleRecords() {
  static std::vector<ModuleRecord> records;
  return records;
}

}  // namespace

// The result exists only so that the macro can initialise a static with this call.
bool RegisterEngineModule(int order, std::type_index type, ModuleFactory factory) {
  ModuleRecords().push_back({order, type, std::move(factory)});
  return true;
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  if (current) throw InvalidOperationError("An engine is running already");
  current = this;
  run_ = std::make_unique<RunState>();
  Log::SetMainThread();
  MainThread::Clear();
  graph_ = std::make_unique<SceneGraph>();
  Application::PauseChanged().Subscribe([this](bool paused) { graph_->NotifyPause(paused); });
  Application::FocusChanged().Subscribe([this](bool focused) { graph_->NotifyFocus(focused); });
  // Sorts a copy, leaving the list whole for a later engine. The stable sort keeps modules of
  // equal order as they were registered.
  auto records = ModuleRecords();
  std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
  for (auto& r : records) {
    // A factory may return null to leave its module out; Module then finds nothing for that type.
    if (auto module = r.factory(config_)) modules_.push_back({r.type, std::move(module)});
  }
}

Engine::~Engine() {
  graph_->Clear();
  run_.reset();
  // Facilities go in reverse order of creation: later ones may use earlier ones.
  while (!modules_.empty()) modules_.pop_back();
  graph_.reset();
  MainThread::Clear();
  current = nullptr;
}

Engine& Engine::Current() {
  if (!current) throw InvalidOperationError("There is no engine running");
  return *current;
}

bool Engine::Exists() { return current != nullptr; }

void Engine::RunFrames(int count) {
  for (int i = 0; i < count && !quit_; ++i) Frame();
}

void Engine::Frame() {
  double delta = config_.virtualFrame;
  if (!config_.virtualClock) {
    const double now = Time::RealtimeSinceStartup();
    // The first frame has no earlier clock reading, so it lasts virtualFrame even on the real
    // clock.
    if (lastFrameClock_ >= 0.0) delta = now - lastFrameClock_;
    lastFrameClock_ = now;
  }
  Time::BeginFrame(delta);

  for (auto& m : modules_) m.module->BeginFrame();
  MainThread::Drain();
  SceneGraph& graph = *graph_;
  graph.Scenes().CompletePendingLoads();
  // Repeated after each physics step and after the routines, so components added there begin
  // before the next hooks run.
  graph.RunBegins();

  int steps = 0;
  while (steps < MaxPhysicsStepsPerFrame && Time::TakePhysicsStep()) {
    Time::BeginPhysicsStep();
    graph.RunHook(SceneGraph::Hook::PhysicsStep);
    for (auto& m : modules_) m.module->PhysicsStep(Time::FixedDeltaTime());
    graph.Routines().Tick(RoutineScheduler::Phase::PhysicsStep);
    Time::EndPhysicsStep();
    graph.RunBegins();
    ++steps;
  }
  // If 100 steps were due, 64 run and the rest are let go, so a slow frame does not burden the
  // following ones with ever more physics.
  if (steps == MaxPhysicsStepsPerFrame) Time::DropPhysicsBacklog();

  graph.RunHook(SceneGraph::Hook::Frame);
  graph.Routines().Tick(RoutineScheduler::Phase::Frame);
  graph.RunBegins();
  graph.RunHook(SceneGraph::Hook::LateFrame);
  for (auto& m : modules_) m.module->LateFrame();
  for (auto& m : modules_) m.module->Render();
  graph.Routines().Tick(RoutineScheduler::Phase::EndOfFrame);
  // Destroys wait until hooks, rendering and end-of-frame routines are done, so objects stay in
  // place for the whole frame.
  graph.ProcessDestroys();
  graph.Scenes().ProcessUnloads();
  for (auto& m : modules_) m.module->EndFrame();
  if (Application::QuitRequested()) quit_ = true;

  if (!config_.virtualClock && Application::TargetFrameRate() > 0) {
    // Sleep off what is left of this frame's share of a second.
    const double target = 1.0 / Application::TargetFrameRate();
    // Counted from the frame's start: at 50 frames a second the share is 0.02 s, so 0.015 s of
    // work leaves 0.005 s to sleep.
    const double spent = Time::RealtimeSinceStartup() - lastFrameClock_;
    if (spent < target) std::this_thread::sleep_for(std::chrono::duration<double>(target - spent));
  }
}

}  // namespace quor
