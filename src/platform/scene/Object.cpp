/*
 * Builds, activates, clones and destroys the object tree, where each parent or scene owns its
 * objects through unique_ptr. An object is first linked to a parent or scene and then passed to
 * RefreshActivation, which recomputes the cached active flag from the top down and runs the wake,
 * enable and disable hooks. Cloning keeps the copy unwoken until its fields are filled and it is
 * placed. Destruction marks things dead at once and leaves the removal to a queue in SceneGraph.
 */
#include "platform/scene/Object.h"

#include <algorithm>
#include <map>

#include "platform/scene/SceneGraph.h"
#include "platform/app/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneManager.h"

namespace quor {

Object::Object(std::string name) : name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

// Uses new directly because the constructor is private and std::make_unique could not reach it.
std::unique_ptr<Object> Object::MakeDetached(std::string name) { return std::unique_ptr<Object>(new Object(std::move(name))); }

Object* Object::Create(std::string name, Transform* parent) {
  auto object = MakeDetached(std::move(name));
  Object* raw = object.get();
  if (parent) {
    raw->parent_ = &parent->GetObject();
    parent->GetObject().children_.push_back(std::move(object));
  } else {
    Scene& scene = SceneManager::Get().ActiveOrDefault();
    raw->scene_ = &scene;
    scene.roots_.push_back(std::move(object));
  }
  // Must follow the linking above: without a parent or a loaded scene, ParentChainActive is false
  // and the object would stay inactive.
  raw->RefreshActivation();
  return raw;
}

Scene* Object::GetScene() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  // Only roots carry scene_, hence the climb; a detached tree yields null.
  return o->scene_;
}

std::string Object::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Object* Object::FindChild(std::string_view name) const {
  for (auto& child : children_) {
    // Looks at direct children only, and passes over dead ones that are still in the list.
    if (child->IsAlive() && child->name_ == name) return child.get();
  }
  return nullptr;
}

std::vector<Object*> Object::LoadedRoots() {
  std::vector<Object*> roots;
  for (Scene* scene : SceneManager::Get().LoadedScenes()) {
    for (auto& root : scene->Roots()) roots.push_back(root.get());
  }
  return roots;
}

Object* Object::FindByName(std::string_view name) {
  std::function<Object*(Object&)> search = [&](Object& o) -> Object* {
    // An inactive object ends the search of its whole branch, since nothing below it can be active
    // in the hierarchy.
    if (!o.ActiveInHierarchy()) return nullptr;
    if (o.name_ == name) return &o;
    for (auto& child : o.children_) {
      if (Object* found = search(*child)) return found;
    }
    return nullptr;
  };
  for (Scene* scene : SceneManager::Get().LoadedScenes()) {
    for (auto& root : scene->Roots()) {
      if (Object* found = search(*root)) return found;
    }
  }
  return nullptr;
}

Component* Object::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->object_ = this;
  components_.push_back(std::move(component));
  // On an inactive object the component stays unwoken until RefreshActivation first turns the
  // object active.
  if (ActiveInHierarchy()) WakeComponent(*raw);
  return raw;
}

Component* Object::AddComponent(std::string_view typeName) {
  auto component = ComponentRegistry::Create(typeName);
  if (!component) {
    Log::Error("Unknown component type " + std::string(typeName));
    return nullptr;
  }
  return AddComponent(std::move(component));
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivation();
}

bool Object::ParentChainActive() const {
  // Reads the parent's cached flag rather than climbing further, so a parent has to be refreshed
  // before its children.
  if (parent_) return parent_->activeInHierarchy_;
  return scene_ && scene_->loaded_ && !scene_->unloading_;
}

void Object::WakeComponent(Component& c) {
  // Set before the hooks run, so a nested RefreshActivation started by one of them does not wake
  // this component a second time.
  c.woken_ = true;
  SceneGraph::Current().Register(c);
  SceneGraph::Guard("OnWake", c, [&] {
    c.BeforeWake();
    c.OnWake();
  });
  // Checked afresh because OnWake may have destroyed or disabled the component, deactivated the
  // object, or toggled it so that a nested refresh already called OnEnable.
  if (c.IsAlive() && c.enabled_ && !c.enableCalled_ && ActiveInHierarchy()) {
    c.enableCalled_ = true;
    SceneGraph::Guard("OnEnable", c, [&] { c.OnEnable(); });
  }
}

void Object::RefreshActivation() {
  const bool now = IsAlive() && activeSelf_ && ParentChainActive();
  // An unchanged flag ends the walk here. For example, SetActive(true) on a child of an inactive
  // parent sets activeSelf_, but now stays false and no hook runs.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) ++activationStamp_;
  // Hooks may add components, create children or change activation again: walk by index
  // and stop when a hook has already carried the change on.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!c.IsAlive()) continue;
    if (now) {
      if (!c.woken_) {
        WakeComponent(c);
      } else if (c.enabled_ && !c.enableCalled_) {
        c.enableCalled_ = true;
        SceneGraph::Guard("OnEnable", c, [&] { c.OnEnable(); });
      }
    } else {
      if (c.enableCalled_) {
        // enableCalled_ pairs the hooks: OnDisable runs only after a matching OnEnable, and
        // clearing the flag lets the next activation call OnEnable again.
        c.enableCalled_ = false;
        SceneGraph::Guard("OnDisable", c, [&] { c.OnDisable(); });
      }
      // Runs even for a component whose OnEnable was never called, so routines owned by disabled
      // components stop as well.
      SceneGraph::Current().Routines().StopOwnedBy(&c);
    }
    if (activeInHierarchy_ != now) return;
  }
  // Walks a snapshot, as hooks of one child may add to or reorder children_. The parent check
  // below skips a child that has been moved elsewhere meanwhile.
  std::vector<Object*> children;
  children.reserve(children_.size());
  for (auto& child : children_) children.push_back(child.get());
  for (Object* child : children) {
    if (activeInHierarchy_ != now) return;
    if (child->parent_ == this) child->RefreshActivation();
  }
}

void Object::NotifyParentChanged() {
  ForEachInTree([](Object& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.IsAlive() && c.Woken()) SceneGraph::Guard("OnParentChanged", c, [&] { c.OnParentChanged(); });
    }
  });
}

void Object::ForEachInTree(const std::function<void(Object&)>& fn) {
  fn(*this);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInTree(fn);
}

// Frees nothing and calls no OnDisable; it flags the subtree and its components as dead and stops
// their routines, if a SceneGraph exists.
void Object::MarkTreeDead() {
  ForEachInTree([](Object& o) {
    o.MarkDead();
    for (auto& c : o.components_) {
      c->MarkDead();
      if (SceneGraph::Exists()) SceneGraph::Current().Routines().StopOwnedBy(c.get());
    }
  });
}

// Hands ownership to the caller, so dropping the result deletes the object. Returns null if it has
// neither parent nor scene. The active flag is left as it was, and a caller that attaches the
// object elsewhere has to refresh it.
std::unique_ptr<Object> Object::DetachFromParent() {
  auto take = [this](std::vector<std::unique_ptr<Object>>& list) -> std::unique_ptr<Object> {
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    auto self = std::move(*it);
    list.erase(it);
    return self;
  };
  std::unique_ptr<Object> self;
  if (parent_) self = take(parent_->children_);
  else if (scene_) self = take(scene_->roots_);
  parent_ = nullptr;
  scene_ = nullptr;
  transform_.MarkDirty();
  return self;
}

void Object::Destroy(Object* object) {
  // The liveness test makes a repeated call harmless: the first call marks the whole subtree dead,
  // so neither the object nor a descendant is queued again.
  if (!object || !object->IsAlive()) return;
  object->MarkTreeDead();
  SceneGraph::Current().QueueDestroy(*object);
}

void Object::Destroy(Component* component) {
  if (!component || !component->IsAlive()) return;
  component->MarkDead();
  SceneGraph::Current().Routines().StopOwnedBy(component);
  SceneGraph::Current().QueueDestroy(*component);
}

namespace {

// Copies the tree of `source` unwoken, recording which copy belongs to which original.
std::unique_ptr<Object> CloneTree(const Object& source, std::map<const Object*, Object*>& objects,
                                  std::map<const Component*, Component*>& components,
                                  std::vector<std::pair<Component*, Component*>>& pairs) {
  auto copy = ObjectAccess::MakeDetached(source.Name());
  Object& o = *copy;
  objects[&source] = &o;
  o.SetTag(source.Tag());
  o.SetLayer(source.Layer());
  // Writes the flag directly, because SetActive would run RefreshActivation on a half-built copy.
  ObjectAccess::SetActiveSelf(o, source.ActiveSelf());
  const Transform& st = source.GetTransform();
  o.GetTransform().SetLocalPositionAndRotation(st.LocalPosition(), st.LocalRotation());
  o.GetTransform().SetLocalScale(st.LocalScale());
  for (auto& c : source.Components()) {
    if (!c->IsAlive()) continue;
    const std::string type = c->TypeName();
    auto made = ComponentRegistry::Create(type);
    if (!made) {
      Log::Error("Cannot copy component " + type + " of " + source.Name() + ": the type is not registered");
      continue;
    }
    Component* raw = ObjectAccess::AttachUnwoken(o, std::move(made));
    ObjectAccess::SetEnabled(*raw, c->Enabled());
    components[c.get()] = raw;
    // Fields are not copied yet, since they may refer to objects or components that the recursion
    // has still to create.
    pairs.emplace_back(c.get(), raw);
  }
  for (auto& child : source.Children()) {
    if (!child->IsAlive()) continue;
    ObjectAccess::Adopt(o, CloneTree(*child, objects, components, pairs));
  }
  return copy;
}

}  // namespace

// Works in two passes: CloneTree creates every copy and fills the maps, then the fields are
// copied. A field in the first child that refers to the second can thus be mapped to the second
// child's copy.
std::unique_ptr<Object> ObjectAccess::Clone(const Object& original) {
  std::map<const Object*, Object*> objects;
  std::map<const Component*, Component*> components;
  std::vector<std::pair<Component*, Component*>> pairs;
  auto copy = CloneTree(original, objects, components, pairs);
  const FieldCopyContext ctx{&objects, &components};
  for (auto& [source, target] : pairs) {
    CopyFields([source](FieldVisitor& v) { source->Fields(v); }, [target](FieldVisitor& v) { target->Fields(v); },
               ctx);
  }
  return copy;
}

Object* Object::Instantiate(const Object& original, Transform* parent) {
  auto copy = ObjectAccess::Clone(original);
  Object* raw = copy.get();
  if (parent) {
    ObjectAccess::Adopt(parent->GetObject(), std::move(copy));
  } else {
    const Transform& t = original.GetTransform();
    // A root has no parent, so the original's world pose becomes the copy's local pose. With no
    // rotation or scaling, an original at local x = 1 under a parent at x = 5 gives a root at x =
    // 6.
    raw->GetTransform().SetLocalPositionAndRotation(t.Position(), t.Rotation());
    raw->GetTransform().SetLocalScale(t.LossyScale());
    ObjectAccess::AddRoot(SceneManager::Get().ActiveOrDefault(), std::move(copy));
  }
  raw->RefreshActivation();
  return raw;
}

Object* Object::Instantiate(const Object& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent) {
  // Placed before waking, so the copy's hooks see where it stands.
  auto copy = ObjectAccess::Clone(original);
  Object* raw = copy.get();
  if (parent) ObjectAccess::Adopt(parent->GetObject(), std::move(copy));
  else ObjectAccess::AddRoot(SceneManager::Get().ActiveOrDefault(), std::move(copy));
  // Comes after the attachment because a world pose can only be turned into a local one once the
  // parent is known. The scale remains the original's local scale.
  raw->GetTransform().SetPositionAndRotation(position, rotation);
  raw->RefreshActivation();
  return raw;
}

std::unique_ptr<Object> ObjectAccess::MakeDetached(std::string name) { return Object::MakeDetached(std::move(name)); }
void ObjectAccess::SetActiveSelf(Object& o, bool active) { o.activeSelf_ = active; }
// Neither wakes nor registers the component; woken_ stays false, so the first refresh that
// activates the object does both.
Component* ObjectAccess::AttachUnwoken(Object& o, std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = &o;
  o.components_.push_back(std::move(c));
  return raw;
}
void ObjectAccess::SetEnabled(Component& c, bool enabled) {
  // Counts only a change from disabled to enabled. No hook runs here, unlike in RefreshActivation.
  if (enabled && !c.enabled_) ++Object::activationStamp_;
  c.enabled_ = enabled;
}
// Only links the child and takes ownership; the caller calls RefreshActivation once the tree is
// ready. scene_ is cleared because GetScene reads it from the root alone.
void ObjectAccess::Adopt(Object& parent, std::unique_ptr<Object> child) {
  child->parent_ = &parent;
  child->scene_ = nullptr;
  child->transform_.MarkDirty();
  parent.children_.push_back(std::move(child));
}
void ObjectAccess::AddRoot(Scene& scene, std::unique_ptr<Object> root) {
  root->parent_ = nullptr;
  root->scene_ = &scene;
  root->transform_.MarkDirty();
  scene.roots_.push_back(std::move(root));
}
void ObjectAccess::Refresh(Object& o) { o.RefreshActivation(); }
std::unique_ptr<Object> ObjectAccess::Detach(Object& o) { return o.DetachFromParent(); }
void ObjectAccess::MarkTreeDead(Object& o) { o.MarkTreeDead(); }
void ObjectAccess::MarkDead(Component& c) { c.MarkDead(); }
// Passes ownership to the caller without running hooks, or returns null if the component does not
// belong to this object.
std::unique_ptr<Component> ObjectAccess::RemoveComponent(Object& o, Component& c) {
  auto it = std::find_if(o.components_.begin(), o.components_.end(), [&c](const auto& p) { return p.get() == &c; });
  if (it == o.components_.end()) return nullptr;
  auto taken = std::move(*it);
  o.components_.erase(it);
  return taken;
}

}  // namespace quor
