/*
 * Runs the frame loop and the life cycle of components, for one engine at a time. The constructor
 * builds the run state, the scenes and the registered modules; each Frame then begins woken
 * components, takes the due physics steps, runs the frame and late-frame hooks, renders, and frees
 * what was queued for destruction. Register and Unregister share the ordered component list with
 * the hook walks. That list keeps its size during a walk: additions wait in pending_, removals
 * leave null slots, and MergePending settles both when the outermost walk ends.
 */
#include "platform/app/Engine.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "platform/app/Application.h"
#include "platform/app/Errors.h"
#include "platform/app/Log.h"
#include "platform/app/MainThread.h"
#include "platform/app/RunState.h"
#include "platform/app/Time.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"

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

std::vector<ModuleRecord>& ModuleRecords() {
  // A local static exists from the first call on, so modules can register from static initialisers
  // in whatever order those run.
  static std::vector<ModuleRecord> records;
  return records;
}

}  // namespace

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
  scenes_ = std::make_unique<SceneManager>();
  templates_ = std::make_unique<Templates>();
  // Sorts a copy, which leaves the registration table as it was. Modules of equal order stay in
  // registration order, and a factory that returns null adds no module.
  auto records = ModuleRecords();
  std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
  for (auto& r : records) {
    if (auto module = r.factory(config_)) modules_.push_back({r.type, std::move(module)});
  }
}

// Scenes are unloaded and queued destroys run while the modules, the run state and current still
// exist, because teardown hooks may use them. Routines are cleared a second time for those that
// such hooks started.
Engine::~Engine() {
  routines_.Clear();
  scenes_->UnloadAllNow();
  ProcessDestroys();
  routines_.Clear();
  templates_.reset();
  run_.reset();
  // Facilities go in reverse order of creation: later ones may use earlier ones.
  while (!modules_.empty()) modules_.pop_back();
  scenes_.reset();
  MainThread::Clear();
  current = nullptr;
}

Engine& Engine::Current() {
  if (!current) throw InvalidOperationError("There is no engine running");
  return *current;
}

bool Engine::Exists() { return current != nullptr; }

void Engine::ReportHookError(const char* what, Component& c, const char* error) {
  Log::Exception(std::string(what) + " of " + c.TypeName() + " on " + (c.object_ ? c.object_->Name() : "?") +
                 " failed: " + error);
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count && !quit_; ++i) Frame();
}

void Engine::Frame() {
  // With the virtual clock each frame advances exactly 1/60 s. With the real clock this value
  // serves only while lastFrameClock_ is still negative.
  double delta = 1.0 / 60.0;
  if (!config_.virtualClock) {
    const double now = Time::RealtimeSinceStartup();
    if (lastFrameClock_ >= 0.0) delta = now - lastFrameClock_;
    lastFrameClock_ = now;
  }
  Time::BeginFrame(delta);

  for (auto& m : modules_) m.module->BeginFrame();
  MainThread::Drain();
  scenes_->CompletePendingLoads();
  // RunHook skips components that have not begun, so this comes before the hooks. It is repeated
  // after each physics step and after the frame hooks for components woken meanwhile.
  RunBegins();

  int steps = 0;
  while (steps < MaxPhysicsStepsPerFrame && Time::TakePhysicsStep()) {
    Time::BeginPhysicsStep();
    RunHook(Hook::PhysicsStep);
    for (auto& m : modules_) m.module->PhysicsStep(Time::FixedDeltaTime());
    routines_.Tick(RoutineScheduler::Phase::PhysicsStep);
    Time::EndPhysicsStep();
    RunBegins();
    ++steps;
  }
  // Without this, a slow frame would leave its unfinished steps to the next one, which could then
  // fall further behind.
  if (steps == MaxPhysicsStepsPerFrame) Time::DropPhysicsBacklog();

  RunHook(Hook::Frame);
  routines_.Tick(RoutineScheduler::Phase::Frame);
  RunBegins();
  RunHook(Hook::LateFrame);
  for (auto& m : modules_) m.module->LateFrame();
  for (auto& m : modules_) m.module->Render();
  routines_.Tick(RoutineScheduler::Phase::EndOfFrame);
  // Queued objects stay through rendering and the end-of-frame routines and are freed only here.
  ProcessDestroys();
  scenes_->ProcessUnloads();
  for (auto& m : modules_) m.module->EndFrame();
  if (Application::QuitRequested()) quit_ = true;

  if (!config_.virtualClock && Application::TargetFrameRate() > 0) {
    // Sleep off what is left of this frame's share of a second.
    const double target = 1.0 / Application::TargetFrameRate();
    // lastFrameClock_ was read at the start of this frame, so this is the time its work took. At a
    // target of 50, a frame that spent 5 ms sleeps 15 ms.
    const double spent = Time::RealtimeSinceStartup() - lastFrameClock_;
    if (spent < target) std::this_thread::sleep_for(std::chrono::duration<double>(target - spent));
  }
}

// The pass limit keeps components that go on waking others from holding up the frame; what is left
// begins in a later call.
void Engine::RunBegins() {
  // A component woken by another's OnBegin begins in the same call; one that is disabled or
  // inactive waits in the list for a later call.
  for (int pass = 0; pass < 8 && !toBegin_.empty(); ++pass) {
    std::vector<Component*> list;
    list.swap(toBegin_);
    std::vector<Component*> waiting;
    for (size_t i = 0; i < list.size(); ++i) {
      Component* c = list[i];
      if (!c || c->began_) continue;
      if (!c->IsActiveAndEnabled()) {
        if (c->IsAlive()) waiting.push_back(c);
        continue;
      }
      // Set before the hook, so OnBegin is not run again even when it fails.
      c->began_ = true;
      // Lets Unregister null the entries of this local list when the hook destroys a component
      // further on; the loop then skips them.
      beginning_ = &list;
      Guard("OnBegin", *c, [c] { c->OnBegin(); });
      beginning_ = nullptr;
    }
    // Read before the waiting ones go back in, as they would otherwise count as newly woken and
    // cause needless passes.
    const bool woken = !toBegin_.empty();
    toBegin_.insert(toBegin_.end(), waiting.begin(), waiting.end());
    if (!woken) break;
  }
}

void Engine::RunHook(Hook hook) {
  ++walking_;
  // Additions go to pending_ during the walk, so a component woken by a hook gets that hook in a
  // later walk at the earliest.
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    // Tested at each component's turn, since an earlier hook in this walk may have removed or
    // disabled it.
    if (!c || !c->began_ || !c->IsActiveAndEnabled()) continue;
    switch (hook) {
      case Hook::PhysicsStep: Guard("OnPhysicsStep", *c, [c] { c->OnPhysicsStep(); }); break;
      case Hook::Frame: Guard("OnFrame", *c, [c] { c->OnFrame(); }); break;
      case Hook::LateFrame: Guard("OnLateFrame", *c, [c] { c->OnLateFrame(); }); break;
    }
  }
  --walking_;
  if (walking_ == 0) MergePending();
}

// Unlike RunHook, this does not ask whether a component has begun, so pause and focus changes can
// arrive before OnBegin.
void Engine::ForEachComponent(const std::function<void(Component&)>& fn) {
  ++walking_;
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && c->IsActiveAndEnabled()) fn(*c);
  }
  --walking_;
  if (walking_ == 0) MergePending();
}

void Engine::NotifyPause(bool paused) {
  ForEachComponent([paused](Component& c) { Guard("OnApplicationPause", c, [&] { c.OnApplicationPause(paused); }); });
}

void Engine::NotifyFocus(bool focused) {
  ForEachComponent([focused](Component& c) { Guard("OnApplicationFocus", c, [&] { c.OnApplicationFocus(focused); }); });
}

namespace {

// Inserting order 0 into a list with orders 0, 0, 10 gives position 2, behind its equals. Callers
// must therefore insert in wake order.
void InsertInOrder(std::vector<Component*>& list, Component* c, int order) {
  // Lower order first; within one order, wake order (which only grows).
  auto it = std::upper_bound(list.begin(), list.end(), order, [](int o, Component* other) {
    return other && o < other->Order();
  });
  list.insert(it, c);
}

}  // namespace

void Engine::Register(Component& c) {
  c.wakeSequence_ = nextWake_++;
  c.registered_ = true;
  if (walking_ > 0) pending_.push_back(&c);
  else InsertInOrder(components_, &c, c.Order());
  toBegin_.push_back(&c);
}

// Has to run before a component is freed, as these lists hold plain pointers. Entries are nulled
// rather than erased because a loop may be indexing the list; components_ is compacted at once
// only outside a walk, otherwise by MergePending.
void Engine::Unregister(Component& c) {
  if (!c.registered_) return;
  c.registered_ = false;
  auto clear = [&c](std::vector<Component*>& list) {
    for (auto& p : list) {
      if (p == &c) p = nullptr;
    }
  };
  clear(components_);
  clear(pending_);
  clear(toBegin_);
  if (beginning_) clear(*beginning_);
  clear(destroyComponents_);
  if (walking_ == 0) std::erase(components_, nullptr);
  else compact_ = true;
}

void Engine::MergePending() {
  // Null slots go before the inserts, because they have no order for the search to compare.
  if (compact_) {
    std::erase(components_, nullptr);
    compact_ = false;
  }
  for (Component* c : pending_) {
    if (c) InsertInOrder(components_, c, c->Order());
  }
  pending_.clear();
}

void Engine::QueueDestroy(Object& o) { destroyObjects_.push_back(&o); }
void Engine::QueueDestroy(Component& c) { destroyComponents_.push_back(&c); }

namespace {

void CollectTree(Object& o, std::vector<Object*>& out) {
  out.push_back(&o);
  for (auto& child : o.Children()) CollectTree(*child, out);
}

}  // namespace

// Each flag changes before its hook runs, so a hook that leads back here is not called twice.
// OnDisable needs an earlier enable, and OnTeardown a component that was woken.
void Engine::TeardownComponent(Component& c) {
  if (c.enableCalled_) {
    c.enableCalled_ = false;
    Guard("OnDisable", c, [&] { c.OnDisable(); });
  }
  if (c.woken_ && !c.tornDown_) {
    c.tornDown_ = true;
    Guard("OnTeardown", c, [&] { c.OnTeardown(); });
  }
  routines_.StopOwnedBy(&c);
  Unregister(c);
}

// Takes ownership of a tree and frees it. The whole collected tree gets OnDisable before the first
// OnTeardown, parents ahead of children in both rounds, and the memory goes last, once the
// routines and lists have let go of the components.
void Engine::DestroyNow(std::unique_ptr<Object> object) {
  if (!object) return;
  ObjectAccess::MarkTreeDead(*object);
  std::vector<Object*> tree;
  CollectTree(*object, tree);
  for (Object* o : tree) {
    for (auto& c : o->Components()) {
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        Guard("OnDisable", *c, [&] { c->OnDisable(); });
      }
    }
  }
  for (Object* o : tree) {
    for (auto& c : o->Components()) {
      if (c->woken_ && !c->tornDown_) {
        c->tornDown_ = true;
        Guard("OnTeardown", *c, [&] { c->OnTeardown(); });
      }
    }
  }
  // Teardown hooks may have added to the tree; collect it again before letting go.
  tree.clear();
  CollectTree(*object, tree);
  for (Object* o : tree) {
    // An object of this tree may be queued as well, perhaps by one of the hooks above; its entry
    // would outlive it.
    std::erase(destroyObjects_, o);
    for (auto& c : o->Components()) {
      routines_.StopOwnedBy(c.get());
      Unregister(*c);
    }
  }
  object.reset();
}

void Engine::ProcessDestroys() {
  // Hooks may queue further destroys, which the next pass picks up. After sixteen passes the rest
  // stays queued for the next call.
  for (int pass = 0; pass < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++pass) {
    std::vector<Component*> components;
    components.swap(destroyComponents_);
    for (Component* c : components) {
      if (!c) continue;
      TeardownComponent(*c);
      ObjectAccess::RemoveComponent(c->GetObject(), *c).reset();
    }
    std::vector<Object*> objects;
    objects.swap(destroyObjects_);
    for (size_t i = 0; i < objects.size(); ++i) {
      Object* o = objects[i];
      if (!o) continue;
      // Freeing a tree frees its queued descendants too.
      std::vector<Object*> tree;
      CollectTree(*o, tree);
      for (size_t j = i + 1; j < objects.size(); ++j) {
        // This also covers an object queued twice, as CollectTree puts the object itself first. If
        // a child was queued ahead of its parent, it has already been detached and is no longer in
        // the parent's tree.
        if (std::find(tree.begin(), tree.end(), objects[j]) != tree.end()) objects[j] = nullptr;
      }
      DestroyNow(ObjectAccess::Detach(*o));
    }
  }
}

}  // namespace quor
