#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/app/TypeName.h"

namespace quor {

class Component;

// Component types by their full type name, so that data can name them.
class ComponentRegistry {
 public:
  using Factory = std::unique_ptr<Component> (*)();

  static bool Register(const std::string& name, const std::type_info& type, Factory factory);
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  // The registered name of a type, or its demangled name when it is not registered.
  static std::string NameOf(const std::type_info& type);
  static std::vector<std::string> Names();
};

#define QUOR_CONCAT_INNER(a, b) a##b
#define QUOR_CONCAT(a, b) QUOR_CONCAT_INNER(a, b)

// Makes a component type creatable from data by its full type name. This is the only
// registration there is: engine components too go by their full names in data
// ("quor.Camera", "quor.RigidBody", "quor.AudioSource"), game components by theirs ("Lander",
// "Achievements.AchievementManager"). Do not add a second, bare-name form.
#define QUOR_COMPONENT(...)                                                                              \
  static const bool QUOR_CONCAT(quorRegistered_, __LINE__) = ::quor::ComponentRegistry::Register(       \
      ::quor::FullTypeName<__VA_ARGS__>(), typeid(__VA_ARGS__),                                          \
      []() -> std::unique_ptr<::quor::Component> { return ::quor::Component::Make<__VA_ARGS__>(); })

}  // namespace quor
