/*
 * Keeps the woken components in run order, runs their hooks and carries out destroys. Waking
 * registers a component in the overall list, in one list per hook it overrides, and in the list of
 * those waiting for OnBegin. While a list is walked its length and order stay fixed: new
 * components wait in pending_ and removed ones become null, and the outermost walk puts both right
 * at its end. Destroys are queued and run by ProcessDestroys, which calls the teardown hooks
 * before memory is freed.
 */
#include "platform/scene/SceneGraph.h"

#include <algorithm>

#include "platform/app/Errors.h"
#include "platform/app/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"

namespace quor {
namespace {

SceneGraph* current = nullptr;

}  // namespace

// current is set before the members are made, so Current already answers while they are
// constructed.
SceneGraph::SceneGraph() {
  if (current) throw InvalidOperationError("A scene graph is live already");
  current = this;
  scenes_ = std::make_unique<SceneManager>();
  templates_ = std::make_unique<Templates>();
}

// current is cleared last, because tearing down scenes and running their hooks reaches the graph
// through Current.
SceneGraph::~SceneGraph() {
  Clear();
  scenes_.reset();
  current = nullptr;
}

// Routines are cleared twice since teardown hooks can start new ones, and ProcessDestroys picks up
// whatever those hooks queued. The templates are gone afterwards, so GetTemplates must not be used
// after this.
void SceneGraph::Clear() {
  routines_.Clear();
  scenes_->UnloadAllNow();
  ProcessDestroys();
  routines_.Clear();
  templates_.reset();
}

SceneGraph& SceneGraph::Current() {
  if (!current) throw InvalidOperationError("There is no engine running");
  return *current;
}

bool SceneGraph::Exists() { return current != nullptr; }

void SceneGraph::ReportHookError(const char* what, Component& c, const char* error) {
  Log::Exception(std::string(what) + " of " + c.TypeName() + " on " + (c.object_ ? c.object_->Name() : "?") +
                 " failed: " + error);
}

void SceneGraph::RunBegins() {
  if (!beginsDue_ && beginsStamp_ == Object::ActivationStamp()) return;
  // Both are settled before the walk, so that a component woken or activated by an OnBegin below
  // makes the next call look again.
  beginsDue_ = false;
  beginsStamp_ = Object::ActivationStamp();
  // A component woken by another's OnBegin begins in the same call; one that is disabled or
  // inactive waits in the list for a later call.
  for (int pass = 0; pass < 8 && !toBegin_.empty(); ++pass) {
    std::vector<Component*> list;
    // Components woken during the walk land in the emptied toBegin_, not in the list being read.
    list.swap(toBegin_);
    std::vector<Component*> waiting;
    for (size_t i = 0; i < list.size(); ++i) {
      Component* c = list[i];
      if (!c || c->began_) continue;
      if (!c->IsActiveAndEnabled()) {
        if (c->IsAlive()) waiting.push_back(c);
        continue;
      }
      // Set before the call, so an OnBegin that throws is logged and not run again.
      c->began_ = true;
      // Lets Unregister null out entries of this local list when a hook destroys a component that
      // comes later in it.
      beginning_ = &list;
      Guard("OnBegin", *c, [c] { c->OnBegin(); });
      beginning_ = nullptr;
    }
    const bool woken = !toBegin_.empty();
    toBegin_.insert(toBegin_.end(), waiting.begin(), waiting.end());
    if (!woken) break;
  }
}

std::vector<Component*>& SceneGraph::HookList(Hook hook) {
  switch (hook) {
    case Hook::PhysicsStep: return physicsStep_;
    case Hook::Frame: return frame_;
    case Hook::LateFrame: break;
  }
  return lateFrame_;
}

// Calls one hook in run order on components that have begun and are active. walking_ counts nested
// walks, and only the outermost one merges, because an insert in the middle would shift the
// entries under an outer loop.
void SceneGraph::RunHook(Hook hook) {
  ++walking_;
  const std::vector<Component*>& list = HookList(hook);
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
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

// Unlike RunHook, this does not ask for began_, so a component still waiting for its OnBegin is
// visited too.
void SceneGraph::ForEachComponent(const std::function<void(Component&)>& fn) {
  ++walking_;
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && c->IsActiveAndEnabled()) fn(*c);
  }
  --walking_;
  if (walking_ == 0) MergePending();
}

void SceneGraph::NotifyPause(bool paused) {
  ForEachComponent([paused](Component& c) { Guard("OnApplicationPause", c, [&] { c.OnApplicationPause(paused); }); });
}

void SceneGraph::NotifyFocus(bool focused) {
  ForEachComponent([focused](Component& c) { Guard("OnApplicationFocus", c, [&] { c.OnApplicationFocus(focused); }); });
}

namespace {

// With orders -5, 0, 0, 10, a new component of order 0 goes in at index 3, after its equals and
// before the 10. The search needs a sorted list, so nulls are compacted away before inserts.
void InsertInOrder(std::vector<Component*>& list, Component* c, int order) {
  // Lower order first; within one order, wake order (which only grows).
  auto it = std::upper_bound(list.begin(), list.end(), order, [](int o, Component* other) {
    return other && o < other->Order();
  });
  list.insert(it, c);
}

}  // namespace

void SceneGraph::InsertWoken(Component* c) {
  const int order = c->Order();
  InsertInOrder(components_, c, order);
  const uint8_t hooks = c->HookMask();
  if (hooks & Component::FrameHook) InsertInOrder(frame_, c, order);
  if (hooks & Component::LateFrameHook) InsertInOrder(lateFrame_, c, order);
  if (hooks & Component::PhysicsStepHook) InsertInOrder(physicsStep_, c, order);
}

// During a walk only the ordered lists have to wait; toBegin_ is not read by RunHook and takes the
// component at once.
void SceneGraph::Register(Component& c) {
  c.wakeSequence_ = nextWake_++;
  c.registered_ = true;
  if (walking_ > 0) pending_.push_back(&c);
  else InsertWoken(&c);
  toBegin_.push_back(&c);
  beginsDue_ = true;
}

// Nulls every entry instead of erasing it, since a walk may be holding an index into the list. A
// second call does nothing.
void SceneGraph::Unregister(Component& c) {
  if (!c.registered_) return;
  c.registered_ = false;
  auto clear = [&c](std::vector<Component*>& list) {
    for (auto& p : list) {
      if (p == &c) p = nullptr;
    }
  };
  clear(components_);
  clear(frame_);
  clear(lateFrame_);
  clear(physicsStep_);
  clear(pending_);
  clear(toBegin_);
  if (beginning_) clear(*beginning_);
  clear(destroyComponents_);
  if (walking_ == 0) Compact();
  else compact_ = true;
}

// pending_ and toBegin_ are left out because their readers skip nulls and empty them anyway.
void SceneGraph::Compact() {
  for (auto* list : {&components_, &frame_, &lateFrame_, &physicsStep_}) std::erase(*list, nullptr);
}

// Compacts first so that InsertWoken searches lists without gaps.
void SceneGraph::MergePending() {
  if (compact_) {
    Compact();
    compact_ = false;
  }
  for (Component* c : pending_) {
    if (c) InsertWoken(c);
  }
  pending_.clear();
}

void SceneGraph::QueueDestroy(Object& o) { destroyObjects_.push_back(&o); }
void SceneGraph::QueueDestroy(Component& c) { destroyComponents_.push_back(&c); }

namespace {

void CollectTree(Object& o, std::vector<Object*>& out) {
  out.push_back(&o);
  for (auto& child : o.Children()) CollectTree(*child, out);
}

}  // namespace

// Each flag changes before its hook runs, so a hook that leads back here cannot be called twice. A
// component that never woke gets no OnTeardown.
void SceneGraph::TeardownComponent(Component& c) {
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

// The tree is marked dead first, so Refs to it read as empty inside the hooks. Every OnDisable in
// the tree runs before the first OnTeardown.
void SceneGraph::DestroyNow(std::unique_ptr<Object> object) {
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
    // Drops queued destroys of objects about to be freed, so ProcessDestroys does not meet their
    // old addresses.
    std::erase(destroyObjects_, o);
    for (auto& c : o->Components()) {
      routines_.StopOwnedBy(c.get());
      Unregister(*c);
    }
  }
  object.reset();
}

// Repeats while hooks queue more destroys, up to 16 passes; the rest waits for the next call.
// Components go before objects in each pass.
void SceneGraph::ProcessDestroys() {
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
      // For a parent queued before its child, the child's entry is nulled because the parent takes
      // it along. The same check drops an object queued twice.
      for (size_t j = i + 1; j < objects.size(); ++j) {
        if (std::find(tree.begin(), tree.end(), objects[j]) != tree.end()) objects[j] = nullptr;
      }
      DestroyNow(ObjectAccess::Detach(*o));
    }
  }
}

}  // namespace quor
