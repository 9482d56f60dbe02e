#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/DateTime.h"

// How the save document writes its values, every one as text.
class SaveCodec {
 public:
  static std::string EncodeInt(int32_t value);
  // A 32-bit integer with optional blanks and sign; nothing for any other text.
  static std::optional<int32_t> ParseInt(std::string_view text);
  // Text that is not an integer reads as 0.
  static int32_t DecodeInt(std::string_view text) { return ParseInt(text).value_or(0); }

  static std::string EncodeBool(bool value) { return value ? "1" : "0"; }
  // Any non-zero integer is true.
  static bool DecodeBool(std::string_view text) { return DecodeInt(text) != 0; }

  // The general format with at most 7 significant digits, always with a decimal point so
  // that a save moves between devices of any language. The few floats whose 7-digit text
  // would not be written alike after it is read back get the fewest more digits (8 or 9)
  // that read back exactly, so no value drifts from save to save.
  static std::string EncodeFloat(float value);
  // A decimal point or a decimal comma; text that is not a number reads as 0.
  static float DecodeFloat(std::string_view text);

  // "MM/dd/yyyy HH:mm:ss", whole seconds, no time zone.
  static std::string EncodeDate(quor::DateTime value) { return value.ToInvariantString(); }
  // A local date, or nothing for text that is not one.
  static std::optional<quor::DateTime> DecodeDate(std::string_view text);

  // The numbers joined by "," with no blanks; an empty list is the empty text.
  static std::string EncodeIntList(const std::vector<int32_t>& values);
  // Empty entries are skipped. Entries that are not integers are left out of `values`, and
  // the answer is then false.
  static bool DecodeIntList(std::string_view text, std::vector<int32_t>& values);
};
