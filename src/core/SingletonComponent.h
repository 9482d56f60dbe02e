#pragma once

#include <string>

#include "platform/app/Errors.h"
#include "platform/app/Log.h"
#include "platform/app/RunState.h"
#include "platform/app/TypeName.h"
#include "platform/engine/Engine.h"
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

 protected:
  // Registers on waking, whatever the subclass's OnWake does.
  void BeforeWake() final {
    quor::Ref<T>& registered = Registered();
    if (registered && registered.Get() != static_cast<T*>(this)) {
      quor::Log::Error("There are two instances of " + quor::FullTypeName<T>() + "!");
    }
    // A second instance takes the place of the first.
    self_ = static_cast<T*>(this);
    registered.Reset(static_cast<T*>(this));
  }

  ~SingletonComponent() override {
    // Leaves the registration alone when another instance has taken it.
    quor::Ref<T>& registered = Registered();
    if (self_ && registered.Identity() == self_) registered.Reset();
  }

 private:
  struct Registration {
    quor::Ref<T> instance;
  };
  // The instance of this run.
  static quor::Ref<T>& Registered() { return quor::RunState::Get<Registration>().instance; }

  static T* Lookup() {
    quor::Ref<T>& registered = Registered();
    if (T* found = registered.Get()) return found;
    if (!quor::Engine::Exists()) return nullptr;
    registered.Reset(quor::Object::FindFirst<T>());
    return registered.Get();
  }

  const void* self_ = nullptr;  // this as a T, kept because the destructor may not cast
};
