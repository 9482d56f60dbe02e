#pragma once

#include <functional>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Fields.h"

namespace quor {

class Component;
class Object;

// Asks ahead for the assets a scene or template document names, so that building and waking
// it later find them loaded: those its components' fields name, and those their wakes load
// by code. It reads nothing into any object and reports nothing: the build that follows
// reports whatever is wrong with the data.
class AssetPrefetch {
 public:
  // `templateDoc` gives the document of a template an entry builds on, once, when it has
  // not been asked for yet, so that a template's assets are asked for where it is first used.
  using TemplateDoc = std::function<const Json*(const std::string& name)>;
  explicit AssetPrefetch(TemplateDoc templateDoc = {});
  ~AssetPrefetch();
  AssetPrefetch(const AssetPrefetch&) = delete;
  AssetPrefetch& operator=(const AssetPrefetch&) = delete;

  // A scene document: {"objects": [entries]}.
  void Scene(const Json& doc);
  // One object entry, a template document's or a scene's, with its children.
  void Entry(const Json& entry);

 private:
  struct StandIn {
    const Component* component = nullptr;  // none for an unknown type
    std::vector<AssetField> assetFields;   // listed once: most of a type's fields name no asset
  };
  const StandIn& StandInFor(const std::string& type);

  TemplateDoc templateDoc_;
  std::unique_ptr<Object> holder_;  // carries the stand-ins, never woken
  std::unordered_map<std::string, StandIn> standIns_;
};

}  // namespace quor
