#pragma once

#include <string>
#include <string_view>

namespace quor {

// Keyed hashes (RFC 2104).
class Hmac {
 public:
  // HMAC-SHA1 of message under key, as 40 lowercase hexadecimal digits.
  static std::string Sha1Hex(std::string_view key, std::string_view message);
  // Compares two texts in a time that does not depend on where they differ.
  static bool SameText(std::string_view a, std::string_view b);
};

}  // namespace quor
