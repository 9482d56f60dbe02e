/*
 * Maps layer names to indices and bit masks through one table of 32 names, filled from layers.json
 * on first use. Lookups share that function-local static, and Reload replaces its contents in
 * place. Slot 0 starts as "Default", which stays the only named slot when the file is missing or
 * malformed.
 */
#include "platform/scene/Layers.h"

#include <array>

#include <nlohmann/json.hpp>

#include "platform/app/Log.h"
#include "platform/storage/Content.h"

namespace quor {
namespace {

using Table = std::array<std::string, Layers::Count>;

Table LoadTable() {
  Table table;
  table[0] = "Default";
  auto text = Content::Read("layers.json");
  if (!text) {
    Log::Error("layers.json is missing from the game data; only the Default layer is named");
    return table;
  }
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object() || !json.contains("layers") || !json["layers"].is_array()) {
    Log::Error("layers.json must hold {\"layers\": [names]}");
    return table;
  }
  const auto& names = json["layers"];
  for (size_t i = 0; i < names.size() && i < table.size(); ++i) {
    if (names[i].is_string()) table[i] = names[i].get<std::string>();
  }
  return table;
}

Table& T() {
  static Table table = LoadTable();
  return table;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Slots without a name hold empty strings, so an empty name would otherwise match the first of
  // them.
  if (name.empty()) return -1;
  for (int i = 0; i < Count; ++i) {
    if (T()[i] == name) return i;
  }
  return -1;
}

std::string Layers::LayerToName(int layer) { return layer >= 0 && layer < Count ? T()[layer] : std::string{}; }

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto name : names) {
    const int layer = NameToLayer(name);
    // Unknown names add no bit; names found at 0 and 3 give 1 | 8 = 9.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

uint32_t Layers::DefaultRaycastMask() {
  const int ignore = NameToLayer("Ignore Raycast");
  return ignore >= 0 ? ~(1u << ignore) : Everything;
}

void Layers::Reload() { T() = LoadTable(); }

}  // namespace quor
