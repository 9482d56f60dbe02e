/*
 * Ties a component to the current scene graph: enabling and disabling with their hooks, hosting
 * routines, and unregistering on destruction. Routines go to the graph's scheduler with the
 * component as owner, and a RoutineHandle carries just the id.
 */
#include "platform/scene/Component.h"

#include "platform/scene/SceneGraph.h"
#include "platform/app/Log.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"

namespace quor {

// A handle that outlives the scene graph reads as not running.
bool RoutineHandle::IsRunning() const {
  return id != 0 && SceneGraph::Exists() && SceneGraph::Current().Routines().IsRunning(id);
}

Component::~Component() {
  if (woken_ && SceneGraph::Exists()) SceneGraph::Current().Unregister(*this);
}

Transform& Component::GetTransform() const { return object_->GetTransform(); }
const std::string& Component::Name() const { return object_->Name(); }
// typeid of *this gives the most derived type, not Component.
std::string Component::TypeName() const { return ComponentRegistry::NameOf(typeid(*this)); }

bool Component::IsActiveAndEnabled() const {
  // The flags before the life tokens: most components asked in a frame's walk sit in pooled,
  // inactive objects, and the tokens live elsewhere in memory.
  return enabled_ && object_ && object_->activeInHierarchy_ && IsAlive() && object_->IsAlive();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Counted before the early return below, so enabling a component on an inactive object counts
  // too.
  if (enabled) ++Object::activationStamp_;
  if (!woken_ || !IsAlive() || !object_->ActiveInHierarchy()) return;
  // enableCalled_ flips before the hook runs, so a SetEnabled(false) made inside OnEnable still
  // gets its matching OnDisable.
  if (enabled && !enableCalled_) {
    enableCalled_ = true;
    SceneGraph::Guard("OnEnable", *this, [this] { OnEnable(); });
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    SceneGraph::Guard("OnDisable", *this, [this] { OnDisable(); });
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Only life and the object's activity are checked: a disabled component on an active object can
  // still start routines. A refusal is logged and gives a handle with id 0.
  if (!IsAlive() || !object_ || !object_->ActiveInHierarchy()) {
    Log::Error("Routine could not be started on " + (object_ ? object_->Name() : std::string("?")) +
               ": the object is inactive");
    return {};
  }
  return {SceneGraph::Current().Routines().Start(this, std::move(routine))};
}

void Component::StopRoutine(RoutineHandle handle) {
  if (handle.id != 0) SceneGraph::Current().Routines().Stop(handle.id);
}

void Component::StopAllRoutines() { SceneGraph::Current().Routines().StopOwnedBy(this); }

}  // namespace quor
