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
//
// An asset may be asked for ahead (Prefetch): it is then read on a loading thread, and the
// Load that needs it takes it from there, with whatever it logged. Only the kinds whose
// loaders touch nothing but their files and other such assets load on those threads
// (records do); a load that would need anything else is left to the main thread.
class Resources {
 public:
  using Loader = std::function<std::shared_ptr<void>(const std::string& name, std::string& error)>;

  static bool RegisterLoader(std::type_index type, Loader loader, bool anyThread = false);

  template <class T>
  static std::shared_ptr<T> Load(const std::string& name) {
    std::string error;
    auto asset = LoadErased(typeid(T), name, error, RecordLoader<T>());
    if (!asset) Log::Error(error);
    return std::static_pointer_cast<T>(asset);
  }

  static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& name, std::string& error,
                                          const Loader& fallback = {});

  // Starts loading the asset on a loading thread, unless it is loaded, on its way, or of a
  // kind that loads on the main thread only.
  template <class T>
  static void Prefetch(const std::string& name) {
    PrefetchErased(typeid(T), name, RecordLoader<T>());
  }
  static void PrefetchErased(std::type_index type, const std::string& name, const Loader& fallback = {});
  // Waits until nothing asked for ahead is still loading (tests, tools).
  static void FinishPrefetches();
  // How many loads this run has started ahead so far, and how many of them are still loading.
  static size_t PrefetchesStarted();
  static size_t PrefetchesUnderWay();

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

// The same, for a loader that reads only its files and assets that load on any thread too.
#define QUOR_ASSET_LOADER_ON_ANY_THREAD(Type, fn)                                                      \
  static const bool QUOR_CONCAT(quorLoader_, __LINE__) = ::quor::Resources::RegisterLoader(             \
      typeid(Type),                                                                                     \
      [](const std::string& name, std::string& error) -> std::shared_ptr<void> { return fn(name, error); }, \
      true)

}  // namespace quor
