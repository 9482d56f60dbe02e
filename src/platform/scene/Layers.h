#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quor {

// The 32 object layers by name, from data/layers.json.
class Layers {
 public:
  static constexpr int Count = 32;
  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  static uint32_t Mask(std::initializer_list<std::string_view> names);
  static constexpr uint32_t Everything = 0xFFFFFFFFu;
  // "Ignore Raycast" is left out of default queries.
  static uint32_t DefaultRaycastMask();
  static void Reload();
};

}  // namespace quor
