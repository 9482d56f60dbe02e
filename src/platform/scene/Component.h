#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Ref.h"

namespace quor {

class Object;
class Transform;
class FieldVisitor;
class Routine;
class Collider;
struct Contact;

// Identifies a running routine so its starter can stop it.
struct RoutineHandle {
  uint64_t id = 0;
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
};

// A piece of behaviour on an object. Every hook is empty; an overriding hook calls the
// base hook first. Hooks run on the main thread only.
class Component : public Living {
 public:
  Component() = default;
  ~Component() override;

  Object& GetObject() const { return *object_; }
  Transform& GetTransform() const;
  const std::string& Name() const;
  // The registered type name ("Lander", "Achievements.AchievementManager").
  std::string TypeName() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, alive, and its object active in a loaded scene.
  bool IsActiveAndEnabled() const;

  // Lifecycle. OnWake once when the object first becomes active in a loaded scene;
  // OnEnable/OnDisable each time it starts or stops taking part; OnBegin once before the
  // first OnFrame or OnPhysicsStep; OnTeardown once when it is destroyed after waking.
  virtual void OnWake() {}
  virtual void OnEnable() {}
  virtual void OnBegin() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnDisable() {}
  virtual void OnTeardown() {}
  // The object, or one of its ancestors, was given another parent.
  virtual void OnParentChanged() {}

  // Contacts of this object's rigid body, and colliders entering, staying in or leaving its triggers.
  virtual void OnContactBegin(const Contact&) {}
  virtual void OnContactStay(const Contact&) {}
  virtual void OnContactEnd(const Contact&) {}
  virtual void OnOverlapBegin(Collider&) {}
  virtual void OnOverlapStay(Collider&) {}
  virtual void OnOverlapEnd(Collider&) {}

  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}

  // The tunables, by name: read from scene data, copied by clones, shown by the console.
  virtual void Fields(FieldVisitor&) {}
  // Asks ahead (Resources::Prefetch) for the assets that waking a component made from
  // `fields` loads by code rather than through its fields; called on a stand-in that
  // never wakes, while a scene is still being read.
  virtual void PrefetchAssets(const nlohmann::json& /*fields*/) const {}

  // Run order among components of different types: lower first, then in wake order.
  virtual int Order() const { return 0; }

  // The per-frame hooks a component overrides: the scene graph walks only the components
  // that have something to do in a hook. A component made some other way takes all three.
  enum Hooks : uint8_t { FrameHook = 1, LateFrameHook = 2, PhysicsStepHook = 4, AllHooks = 7 };
  template <class T>
  static constexpr uint8_t HooksOf() {
    uint8_t hooks = 0;
    if (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) hooks |= FrameHook;
    if (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) hooks |= LateFrameHook;
    if (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) hooks |= PhysicsStepHook;
    return hooks;
  }
  // A new component of type T that knows which hooks it overrides.
  template <class T, class... Args>
  static std::unique_ptr<T> Make(Args&&... args) {
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    made->hooks_ = HooksOf<T>();
    return made;
  }
  uint8_t HookMask() const { return hooks_; }

 protected:
  // Runs just before OnWake, whether or not a subclass's OnWake calls its base: for a base
  // class's own part of waking (a singleton's registration). Every other hook is empty here,
  // so overrides never need to call the base's.
  virtual void BeforeWake() {}

 public:

  // Starts a routine hosted by this component: it runs at once up to its first wait and
  // stops when the component is destroyed or its object deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;

  bool Woken() const { return woken_; }
  bool Began() const { return began_; }
  uint64_t WakeSequence() const { return wakeSequence_; }

 private:
  friend class Object;
  friend class SceneGraph;
  friend struct ObjectAccess;

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool woken_ = false;
  bool began_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool tornDown_ = false;
  bool registered_ = false;
  uint8_t hooks_ = AllHooks;
  uint64_t wakeSequence_ = 0;
};

}  // namespace quor
