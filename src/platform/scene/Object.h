#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace quor {

class Scene;

// A node of the scene graph: a name, a tag, a layer, an active flag, a transform and an
// ordered list of components. Owned by its parent, or by its scene when it is a root.
class Object : public Living {
 public:
  // A new active root object in the active scene, or a child of `parent` at local zero.
  static Object* Create(std::string name, Transform* parent = nullptr);
  // A copy of `original` with its components and fields; references inside the copied
  // tree point to the copy. Placed under `parent` (local pose kept) or, without one,
  // as a root of the active scene at the original's world pose.
  static Object* Instantiate(const Object& original, Transform* parent = nullptr);
  static Object* Instantiate(const Object& original, const glm::vec3& position, const glm::quat& rotation,
                             Transform* parent = nullptr);

  // Deferred to the end of the frame; from the call on, the object and its components read as gone.
  static void Destroy(Object* object);
  static void Destroy(Component* component);

  // The first component of type T on an object active in a loaded scene, in scene, hierarchy
  // and component order.
  template <class T>
  static T* FindFirst(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindAll(bool includeInactive = false);
  static Object* FindByName(std::string_view name);
  // The root objects of every loaded scene, in load order.
  static std::vector<Object*> LoadedRoots();

  ~Object() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    ++layerChangeStamp_;
  }
  // Grows with every change of any object's layer, so that lists sorted by layer can tell.
  static uint64_t LayerChangeStamp() { return layerChangeStamp_; }
  // Grows each time an object becomes active in the hierarchy or a component is enabled, so
  // that what waits for activation knows when to look again.
  static uint64_t ActivationStamp() { return activationStamp_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_ && IsAlive(); }
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Object* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<Object>>& Children() const { return children_; }
  // The scene holding this object's root, or none for a template or an object being built.
  Scene* GetScene() const;
  // "Root/Child/Grandchild".
  std::string Path() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(Component::Make<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  // By registered type name; none when the name is unknown.
  Component* AddComponent(std::string_view typeName);

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (!c->IsAlive()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
      if (!c->IsAlive()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }

  // Depth first, this object first; inactive objects only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!IsAlive() || (!includeInactive && !ActiveInHierarchy())) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_) {
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }

  // This object first, then each ancestor.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Object* o = this; o; o = o->parent_) {
      if (!o->IsAlive() || (!includeInactive && !o->ActiveInHierarchy())) continue;
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  Object* FindChild(std::string_view name) const;

 private:
  friend class Transform;
  friend class Scene;
  friend class SceneManager;
  friend class SceneGraph;
  friend class Component;
  friend struct ObjectAccess;

  explicit Object(std::string name);
  static std::unique_ptr<Object> MakeDetached(std::string name);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!IsAlive() || (!includeInactive && !ActiveInHierarchy())) return;
    for (auto& c : components_) {
      if (!c->IsAlive()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }

  // Activation bookkeeping: recomputes activeInHierarchy_ down the tree and runs hooks.
  void RefreshActivation();
  bool ParentChainActive() const;
  void WakeComponent(Component& c);
  void MarkTreeDead();
  // Tells the woken components of this subtree that an ancestor's parent changed.
  void NotifyParentChanged();
  void ForEachInTree(const std::function<void(Object&)>& fn);

  std::unique_ptr<Object> DetachFromParent();
  void AttachTo(Object* parent, Scene* scene, size_t index);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
  Transform transform_;
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots only
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  inline static uint64_t layerChangeStamp_ = 0;
  inline static uint64_t activationStamp_ = 0;
};

// The scene graph's own operations on objects under construction (loader, cloning, engine).
struct ObjectAccess {
  static std::unique_ptr<Object> MakeDetached(std::string name);
  // A copy with fields, unwoken and unplaced.
  static std::unique_ptr<Object> Clone(const Object& original);
  static void SetActiveSelf(Object& o, bool active);
  static Component* AttachUnwoken(Object& o, std::unique_ptr<Component> c);
  static void SetEnabled(Component& c, bool enabled);
  static void Adopt(Object& parent, std::unique_ptr<Object> child);
  static void AddRoot(Scene& scene, std::unique_ptr<Object> root);
  static void Refresh(Object& o);
  static std::unique_ptr<Object> Detach(Object& o);
  static void MarkTreeDead(Object& o);
  static void MarkDead(Component& c);
  static std::unique_ptr<Component> RemoveComponent(Object& o, Component& c);
};

template <class T>
T* Component::GetComponent() const {
  return object_ ? object_->GetComponent<T>() : nullptr;
}

template <class T>
T* Object::FindFirst(bool includeInactive) {
  for (Object* root : LoadedRoots()) {
    if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::FindAll(bool includeInactive) {
  std::vector<T*> out;
  for (Object* root : LoadedRoots()) root->CollectInChildren<T>(out, includeInactive);
  return out;
}

}  // namespace quor
