#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "platform/app/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace quor {

// Named assets from data/resources/. Each asset type has a loader; a plain record with
// a Fields function loads from resources/<name>.json without one. Loaded assets are kept.
class Resources {
 public:
  using Loader = std::function<std::shared_ptr<void>(const std::string& name, std::string& error)>;

  static bool RegisterLoader(std::type_index type, Loader loader);

  template <class T>
  static std::shared_ptr<T> Load(const std::string& name) {
    std::string error;
    auto asset = LoadErased(typeid(T), name, error, RecordLoader<T>());
    if (!asset) Log::Error(error);
    return std::static_pointer_cast<T>(asset);
  }

  static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& name, std::string& error,
                                          const Loader& fallback = {});

  // resources/<name>.json, parsed; nothing (with the reason in error) when missing or bad.
  static std::optional<nlohmann::json> LoadJson(const std::string& name, std::string& error);
  static std::string NameOf(const void* asset);
  static void Unload();
  // Forgets one loaded asset, so the next Load reads it again.
  template <class T>
  static void Forget(const std::string& name) {
    ForgetErased(typeid(T), name);
  }
  static void ForgetErased(std::type_index type, const std::string& name);
};

#define QUOR_ASSET_LOADER(Type, fn)                                                                     \
  static const bool QUOR_CONCAT(quorLoader_, __LINE__) = ::quor::Resources::RegisterLoader(             \
      typeid(Type), [](const std::string& name, std::string& error) -> std::shared_ptr<void> {         \
        return fn(name, error);                                                                         \
      })

}  // namespace quor
