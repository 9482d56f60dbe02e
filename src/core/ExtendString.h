#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// String helpers of the game core.
class ExtendString {
 public:
  // The first character upper-cased (ASCII letters only), the rest unchanged.
  static std::string ToCamelCase(std::string_view s);

  // A 32-bit hash over the UTF-16 code units that is the same on every platform and run, so
  // it can key stored data. It stops at a unit of value 0.
  static int32_t MyGetHashCode(std::string_view utf8);
  static int32_t MyGetHashCode(std::u16string_view units);
  static int32_t GetHashCodeNet46(std::string_view utf8) { return MyGetHashCode(utf8); }
  // An older hash of the same kind, kept for data that may still carry it.
  static int32_t GetHashCodeNet35(std::string_view utf8);
};
