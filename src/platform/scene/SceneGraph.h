#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/routine/RoutineScheduler.h"

namespace quor {

class Component;
class Object;
class SceneManager;
class Templates;

// The live scene graph: the loaded scenes, the templates, the routines and every woken
// component in run order, with the hooks each step of a frame runs and the destroys left
// for its end. The engine makes one and drives it; the scene code reaches it here and never
// the engine above it. One exists at a time.
class SceneGraph {
 public:
  SceneGraph();
  ~SceneGraph();
  SceneGraph(const SceneGraph&) = delete;
  SceneGraph& operator=(const SceneGraph&) = delete;

  static SceneGraph& Current();
  static bool Exists();

  SceneManager& Scenes() { return *scenes_; }
  Templates& GetTemplates() { return *templates_; }
  RoutineScheduler& Routines() { return routines_; }

  enum class Hook { PhysicsStep, Frame, LateFrame };
  // OnBegin for every component that is due, then a hook on every one taking part.
  void RunBegins();
  void RunHook(Hook hook);
  // Calls fn on every component taking part, in run order. Used for application
  // pause and focus, and by facilities that dispatch their own hooks.
  void ForEachComponent(const std::function<void(Component&)>& fn);
  void NotifyPause(bool paused);
  void NotifyFocus(bool focused);

  // Runs a hook, logging an error it raises instead of letting it end the frame.
  template <class F>
  static void Guard(const char* what, Component& c, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      ReportHookError(what, c, e.what());
    } catch (...) {
      ReportHookError(what, c, "unknown error");
    }
  }
  static void ReportHookError(const char* what, Component& c, const char* error);

  // Bookkeeping of the graph.
  void Register(Component& c);
  void Unregister(Component& c);
  void QueueDestroy(Object& o);
  void QueueDestroy(Component& c);
  void ProcessDestroys();
  void DestroyNow(std::unique_ptr<Object> object);
  // Unloads every scene and drops the templates, at the end of a run.
  void Clear();

 private:
  void MergePending();
  void TeardownComponent(Component& c);

  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Templates> templates_;
  RoutineScheduler routines_;

  // The list of the components that override a hook, in run order.
  std::vector<Component*>& HookList(Hook hook);
  void InsertWoken(Component* c);
  void Compact();

  std::vector<Component*> components_;  // woken, in run order
  // The woken components that override each per-frame hook, in run order.
  std::vector<Component*> frame_, lateFrame_, physicsStep_;
  std::vector<Component*> pending_;     // woken while components_ is walked
  std::vector<Component*> toBegin_;
  std::vector<Component*>* beginning_ = nullptr;  // the list RunBegins is walking
  // RunBegins has nothing to do while nobody new was woken and nothing was activated
  // since it last found everything in toBegin_ waiting.
  bool beginsDue_ = false;
  uint64_t beginsStamp_ = 0;
  int walking_ = 0;
  bool compact_ = false;
  uint64_t nextWake_ = 1;

  std::vector<Object*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
};

}  // namespace quor
