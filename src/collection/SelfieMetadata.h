#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The size record kept beside a raw thumbnail: an object of two 32-bit integer members,
// "width" and "height", in the compact binary form of the game's JSON values, 28 bytes,
// little-endian. The reader takes the members in either order but nothing else: any other
// tag, name, length or a record cut short is refused with a reason.
class SelfieMetadata {
 public:
  static constexpr size_t Size = 28;
  static constexpr uint8_t ObjectTag = 2;
  static constexpr uint8_t Int32Tag = 4;

  struct Dimensions {
    int32_t Width = 0;
    int32_t Height = 0;
  };

  static std::array<uint8_t, Size> Encode(int32_t width, int32_t height);
  static std::optional<Dimensions> Decode(const uint8_t* bytes, size_t size, std::string& whyNot);
};
