#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/Png.h"

namespace quor {

// Decodes a JPEG to 8-bit RGB, rows from the top down. A picture that is broken, cut short
// or larger than Png's limits is not read: the data of a download that stopped early would
// otherwise come out as a grey half picture.
class Jpeg {
 public:
  static std::optional<Image> Decode(const std::vector<uint8_t>& bytes, std::string& error);
  // Whether the bytes start like a JPEG.
  static bool Looks(const std::vector<uint8_t>& bytes);
};

}  // namespace quor
