/*
 * Maps names to factories for Create, and C++ types back to names for NameOf. Register fills both
 * maps, normally from the static initialisers that QUOR_COMPONENT defines.
 */
#include "platform/scene/ComponentRegistry.h"

#include <map>
#include <typeindex>

#include "platform/scene/Component.h"

namespace quor {
namespace {

struct Registry {
  // std::less<> lets find take a string_view without building a string.
  std::map<std::string, ComponentRegistry::Factory, std::less<>> byName;
  std::map<std::type_index, std::string> names;
};

// A function-local static is built on first use, so registering works whatever order the source
// files' static initialisers run in.
Registry& R() {
  static Registry r;
  return r;
}

}  // namespace

bool ComponentRegistry::Register(const std::string& name, const std::type_info& type, Factory factory) {
  // Registering a name again replaces its factory.
  R().byName[name] = factory;
  R().names[std::type_index(type)] = name;
  return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto it = R().byName.find(name);
  if (it == R().byName.end()) return nullptr;
  return it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return R().byName.find(name) != R().byName.end(); }

std::string ComponentRegistry::NameOf(const std::type_info& type) {
  auto it = R().names.find(std::type_index(type));
  return it != R().names.end() ? it->second : DemangledTypeName(type);
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [name, factory] : R().byName) out.push_back(name);
  return out;
}

}  // namespace quor
