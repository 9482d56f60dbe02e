#pragma once

#include <string>

#include "platform/app/Errors.h"
#include "platform/app/Log.h"
#include "platform/app/Engine.h"
#include "platform/app/TypeName.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

// The base of every manager of which one instance exists; others reach it through Instance.
template <class T>
class SingletonComponent : public quor::Component {
 public:
  // The registered instance, or the first active one in the loaded scenes; an error when there is none.
  static T& Instance() {
    if (T* found = Lookup()) return *found;
    throw quor::InvalidOperationError("There is no " + quor::FullTypeName<T>() + "!");
  }

  // Whether Instance would answer; never an error.
  static bool HasInstance() { return Lookup() != nullptr; }

  void OnWake() override {
    Component::OnWake();
    T* registered = slot_.Get();
    if (registered && registered != static_cast<T*>(this)) {
      quor::Log::Error("There are two instances of " + quor::FullTypeName<T>() + "!");
    }
    // A second instance takes the place of the first.
    self_ = static_cast<T*>(this);
    slot_.Reset(static_cast<T*>(this));
  }

 protected:
  ~SingletonComponent() override {
    // Leaves the slot alone when another instance has taken it.
    if (self_ && slot_.Identity() == self_) slot_.Reset();
  }

 private:
  static T* Lookup() {
    if (T* registered = slot_.Get()) return registered;
    if (!quor::Engine::Exists()) return nullptr;
    slot_.Reset(quor::Object::FindFirst<T>());
    return slot_.Get();
  }

  inline static quor::Ref<T> slot_;
  const void* self_ = nullptr;  // this as a T, kept because the destructor may not cast
};
