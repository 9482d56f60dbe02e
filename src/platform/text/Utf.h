#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quor {

// Conversions between UTF-8 (the game's strings) and UTF-16 (stored records, stable hashes).
// Malformed input never fails: each bad sequence reads as U+FFFD.
class Utf {
 public:
  static constexpr char32_t Replacement = 0xFFFD;

  // The code point that starts at pos, moving pos past it. A malformed sequence (overlong,
  // surrogate, past U+10FFFF, cut short) gives Replacement and moves past its first byte.
  static char32_t DecodeUtf8(std::string_view text, size_t& pos);
  static void AppendUtf8(std::string& out, char32_t codePoint);

  // The text with every malformed sequence replaced as DecodeUtf8 reads it: the text that a
  // UTF-8 writer puts out for it.
  static std::string Valid(std::string_view text);

  static std::u16string ToUtf16(std::string_view utf8);
  // A lone surrogate reads as Replacement.
  static std::string ToUtf8(std::u16string_view utf16);
};

}  // namespace quor
