#include "platform/storage/Resources.h"

#include <map>

#include "platform/scene/ComponentRegistry.h"
#include "platform/storage/Content.h"
#include "platform/app/RunState.h"

namespace quor {
namespace {

// How each kind of asset is read: registered once, before main.
std::map<std::type_index, Resources::Loader>& Loaders() {
  static std::map<std::type_index, Resources::Loader> loaders;
  return loaders;
}

// What this run has read.
struct State {
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
  std::map<const void*, std::string> names;
};

State& S() { return RunState::Get<State>(); }

}  // namespace

bool Resources::RegisterLoader(std::type_index type, Loader loader) {
  Loaders()[type] = std::move(loader);
  return true;
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& name, std::string& error,
                                            const Loader& fallback) {
  auto key = std::make_pair(type, name);
  if (auto it = S().cache.find(key); it != S().cache.end()) return it->second;
  const Loader* loader = nullptr;
  if (auto it = Loaders().find(type); it != Loaders().end()) loader = &it->second;
  else if (fallback) loader = &fallback;
  if (!loader) {
    error = "No loader for the asset '" + name + "'";
    return nullptr;
  }
  auto asset = (*loader)(name, error);
  if (!asset) {
    if (error.empty()) error = "No resource named '" + name + "'";
    return nullptr;
  }
  S().cache[key] = asset;
  S().names[asset.get()] = name;
  return asset;
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& name, std::string& error) {
  const std::string path = "resources/" + name + ".json";
  auto text = Content::Read(path);
  if (!text) {
    error = "No resource named '" + name + "' (" + path + ")";
    return std::nullopt;
  }
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    error = "The resource file " + path + " is not valid JSON";
    return std::nullopt;
  }
  return json;
}

std::string Resources::NameOf(const void* asset) {
  auto it = S().names.find(asset);
  return it != S().names.end() ? it->second : std::string{};
}

void Resources::ForgetErased(std::type_index type, const std::string& name) {
  auto it = S().cache.find(std::make_pair(type, name));
  if (it == S().cache.end()) return;
  S().names.erase(it->second.get());
  S().cache.erase(it);
}

void Resources::Unload() {
  S().cache.clear();
  S().names.clear();
}

std::shared_ptr<void> LoadAssetErased(const std::type_info& type, const std::string& name, std::string& error,
                                      const AssetLoader& fallback) {
  return Resources::LoadErased(type, name, error, fallback);
}

std::optional<Json> LoadResourceJson(const std::string& name, std::string& error) {
  return Resources::LoadJson(name, error);
}

std::string AssetNameOf(const void* asset) { return Resources::NameOf(asset); }

}  // namespace quor
