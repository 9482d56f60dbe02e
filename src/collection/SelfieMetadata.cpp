/*
 * Writes and reads the record that holds a thumbnail's width and height. Encode lays down an
 * object tag, a member count and two named integers; Decode walks the same layout with a cursor
 * and gives a size only when the whole record matches. Neither checks that the numbers make a
 * sensible size.
 */
#include "collection/SelfieMetadata.h"

#include <string_view>

namespace {

constexpr std::string_view WidthName = "width";
constexpr std::string_view HeightName = "height";

void PutInt32(uint8_t* at, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  // Lowest byte first: 480 is stored as E0 01 00 00.
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t GetInt32(const uint8_t* at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(at[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

// A cursor that refuses to step past the end.
struct Cursor {
  const uint8_t* bytes;
  size_t size;
  size_t at = 0;

  bool Has(size_t n) const { return size - at >= n; }
};

}  // namespace

// The parts add up to Size: 1 byte of tag, 4 of count, 11 for width (1 + 5 + 1 + 4) and 12 for
// height.
std::array<uint8_t, SelfieMetadata::Size> SelfieMetadata::Encode(int32_t width, int32_t height) {
  std::array<uint8_t, Size> out{};
  size_t at = 0;
  out[at++] = ObjectTag;
  PutInt32(&out[at], 2);
  at += 4;
  for (const auto& [name, value] : {std::pair{WidthName, width}, std::pair{HeightName, height}}) {
    // Names shorter than 128 bytes take one length byte.
    out[at++] = static_cast<uint8_t>(name.size());
    for (char c : name) out[at++] = static_cast<uint8_t>(c);
    out[at++] = Int32Tag;
    PutInt32(&out[at], value);
    at += 4;
  }
  return out;
}

std::optional<SelfieMetadata::Dimensions> SelfieMetadata::Decode(const uint8_t* bytes, size_t size,
                                                                 std::string& whyNot) {
  if (size != Size) {
    whyNot = size < Size ? "the record is cut short" : "the record is longer than a size record";
    return std::nullopt;
  }
  Cursor c{bytes, size};
  if (bytes[c.at++] != ObjectTag) {
    whyNot = "the record is not an object";
    return std::nullopt;
  }
  if (GetInt32(bytes + c.at) != 2) {
    whyNot = "the record does not hold two members";
    return std::nullopt;
  }
  c.at += 4;
  std::optional<int32_t> width, height;
  for (int member = 0; member < 2; ++member) {
    const size_t length = c.Has(1) ? bytes[c.at++] : 128;
    // After the name come one tag byte and four value bytes, hence the 5; checked together here,
    // the reads below need no check of their own.
    if (length >= 128 || !c.Has(length + 5)) {
      whyNot = "a member name has a bad length";
      return std::nullopt;
    }
    const std::string_view name(reinterpret_cast<const char*>(bytes + c.at), length);
    c.at += length;
    if (bytes[c.at++] != Int32Tag) {
      whyNot = "a member is not a 32-bit integer";
      return std::nullopt;
    }
    const int32_t value = GetInt32(bytes + c.at);
    c.at += 4;
    // An unknown name lands on width here, only to be refused by the next test. That test also
    // refuses a name given twice, so after two members both slots are set.
    auto& slot = name == WidthName ? width : name == HeightName ? height : width;
    if ((name != WidthName && name != HeightName) || slot) {
      whyNot = "the record's members are not a width and a height";
      return std::nullopt;
    }
    slot = value;
  }
  return Dimensions{*width, *height};
}
