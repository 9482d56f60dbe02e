#include "platform/scene/AssetPrefetch.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"

namespace quor {

AssetPrefetch::AssetPrefetch(TemplateDoc templateDoc)
    : templateDoc_(std::move(templateDoc)), holder_(ObjectAccess::MakeDetached("Prefetch")) {}
AssetPrefetch::~AssetPrefetch() = default;

void AssetPrefetch::Scene(const Json& doc) {
  if (!doc.is_object()) return;
  auto objects = doc.find("objects");
  if (objects == doc.end() || !objects->is_array()) return;
  for (const Json& entry : *objects) Entry(entry);
}

void AssetPrefetch::Entry(const Json& entry) {
  if (!entry.is_object()) return;
  // The recursion also follows a template that itself builds on another; a null document ends it.
  if (auto base = entry.find("template"); templateDoc_ && base != entry.end() && base->is_string()) {
    if (const Json* doc = templateDoc_(base->get_ref<const std::string&>())) Entry(*doc);
  }
  if (auto components = entry.find("components"); components != entry.end() && components->is_array()) {
    for (const Json& c : *components) {
      auto type = c.is_object() ? c.find("type") : c.end();
      if (!c.is_object() || type == c.end() || !type->is_string()) continue;
      const StandIn& standIn = StandInFor(type->get_ref<const std::string&>());
      if (!standIn.component) continue;
      PrefetchFields(c, standIn.assetFields);
      standIn.component->PrefetchAssets(c);
    }
  }
  if (auto children = entry.find("children"); children != entry.end() && children->is_array()) {
    for (const Json& child : *children) Entry(child);
  }
}

// An unknown type is cached too, with a null component, so the registry is asked once per name.
// The returned reference survives later insertions, since unordered_map does not move its elements
// on a rehash.
const AssetPrefetch::StandIn& AssetPrefetch::StandInFor(const std::string& type) {
  if (auto it = standIns_.find(type); it != standIns_.end()) return it->second;
  StandIn standIn;
  if (auto made = ComponentRegistry::Create(type)) {
    Component* component = ObjectAccess::AttachUnwoken(*holder_, std::move(made));
    standIn.component = component;
    // Fields only lists members; the stand-in is never read into.
    standIn.assetFields = AssetFieldsOf([component](FieldVisitor& v) { component->Fields(v); });
  }
  return standIns_.emplace(type, standIn).first->second;
}

}  // namespace quor
