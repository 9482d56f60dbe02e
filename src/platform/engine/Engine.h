#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneGraph.h"

namespace quor {

class RunState;

struct EngineConfig {
  // No window, no sound device: the null backends.
  bool headless = true;
  // Every frame lasts exactly virtualFrame seconds of unscaled time (headless runs and tests).
  bool virtualClock = true;
  double virtualFrame = 1.0 / 60.0;
  // Render offscreen with a real GL context (screenshots); only when not headless.
  bool offscreen = false;
  int width = 1280;
  int height = 720;
  std::string title = "Quor";
};

// A facility that takes part in the frame: input, physics, rendering, sound.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  // Input poll, first thing in a frame.
  virtual void BeginFrame() {}
  // After every component's OnPhysicsStep: advance the world and report its contacts.
  virtual void PhysicsStep(float /*step*/) {}
  // After every component's OnLateFrame.
  virtual void LateFrame() {}
  virtual void Render() {}
  // Last thing in a frame, after destroys.
  virtual void EndFrame() {}
};

using ModuleFactory = std::function<std::unique_ptr<EngineModule>(const EngineConfig&)>;

// Registers a facility made for every engine, in order of `order` (lower first; its
// hooks run in that order, and it is destroyed in the reverse order). By convention:
// window 0, input 10, physics 20, audio 30, rendering 40.
bool RegisterEngineModule(int order, std::type_index type, ModuleFactory factory);

#define QUOR_ENGINE_MODULE(Type, order, factory)                                                     \
  static const bool QUOR_CONCAT(quorModule_, __LINE__) =                                              \
      ::quor::RegisterEngineModule(order, std::type_index(typeid(Type)), factory)

// The frame loop: it owns the run's state, the scene graph and the facilities, and steps
// them in the order of a frame. One exists at a time.
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool Exists();

  // One frame, in the order: input, queued callbacks, scene loads, physics steps,
  // OnFrame, routines, OnLateFrame, render, end-of-frame routines, destroys and unloads.
  void Frame();
  void RunFrames(int count);
  // The real clock's frame time is measured between frames; the virtual clock's is its setting.
  bool QuitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }

  const EngineConfig& Config() const { return config_; }
  SceneGraph& Graph() { return *graph_; }
  SceneManager& Scenes() { return graph_->Scenes(); }
  Templates& GetTemplates() { return graph_->GetTemplates(); }
  RoutineScheduler& Routines() { return graph_->Routines(); }

  template <class M>
  M* Module() const {
    for (auto& m : modules_) {
      if (m.type == std::type_index(typeid(M))) return static_cast<M*>(m.module.get());
    }
    return nullptr;
  }

  // Calls fn on every component taking part, in run order (facilities that dispatch their
  // own hooks).
  void ForEachComponent(const std::function<void(Component&)>& fn) { graph_->ForEachComponent(fn); }
  // Runs a hook, logging an error it raises instead of letting it end the frame.
  template <class F>
  static void Guard(const char* what, Component& c, F&& fn) {
    SceneGraph::Guard(what, c, std::forward<F>(fn));
  }

 private:
  struct ModuleEntry {
    std::type_index type;
    std::unique_ptr<EngineModule> module;
  };

  EngineConfig config_;
  // What lasts this run; it goes after the scenes that use it and before the facilities.
  std::unique_ptr<RunState> run_;
  std::unique_ptr<SceneGraph> graph_;
  std::vector<ModuleEntry> modules_;
  double lastFrameClock_ = -1.0;
  bool quit_ = false;
};

}  // namespace quor
