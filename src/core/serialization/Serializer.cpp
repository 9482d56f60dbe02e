/*
 * Encodes numbers and texts into a borrowed byte span of fixed size, in the layout Deserializer
 * reads. Everything goes through WriteBits, which checks the bounds and advances Offset; wider
 * values are sent low byte first. The check is made per byte, so a number that does not fit throws
 * after its leading bytes have been written.
 */
#include "core/serialization/Serializer.h"

#include <bit>
#include <limits>
#include <string>

#include "core/serialization/SerializationError.h"
#include "platform/text/Utf.h"

namespace Tarvik::Serialization {

void Serializer::SetBytes(std::span<uint8_t> bytes) {
  // Keeps bit positions in the span within Offset's int32.
  if (bytes.size() > std::numeric_limits<int32_t>::max() / 8) {
    throw SerializationError("A record array can hold at most 256 MiB");
  }
  bytes_ = bytes;
  Offset = 0;
}

void Serializer::WriteBits(uint8_t value, int count) {
  if (count < 1 || count > 8) throw SerializationError("WriteBits writes 1 to 8 bits, not " + std::to_string(count));
  const int64_t end = static_cast<int64_t>(Offset) + count;
  if (Offset < 0 || end > static_cast<int64_t>(bytes_.size()) * 8) {
    throw SerializationError("Writing " + std::to_string(count) + " bits at bit " + std::to_string(Offset) +
                             " runs past the end of the " + std::to_string(bytes_.size()) + "-byte array");
  }
  const int s = Offset % 8;
  const size_t b = static_cast<size_t>(Offset / 8);
  const uint8_t keep = static_cast<uint8_t>((1u << s) - 1);
  // keep covers the bits below s, written earlier. At Offset 13 with count 6, s is 5 and keep is
  // 31: the low 3 bits of value fill the top of byte 1, and value >> 3 goes to byte 2.
  bytes_[b] = static_cast<uint8_t>((bytes_[b] & keep) | (value << s));
  if (count > 8 - s) bytes_[b + 1] = static_cast<uint8_t>(value >> (8 - s));
  Offset += count;
}

void Serializer::WriteLittleEndian(uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) WriteByte(static_cast<uint8_t>(value >> (8 * i)));
}

void Serializer::AddShort(int16_t value) { WriteLittleEndian(static_cast<uint16_t>(value), 2); }
void Serializer::AddInt(int32_t value) { WriteLittleEndian(static_cast<uint32_t>(value), 4); }
void Serializer::AddLong(int64_t value) { WriteLittleEndian(static_cast<uint64_t>(value), 8); }
void Serializer::AddFloat(float value) { WriteLittleEndian(std::bit_cast<uint32_t>(value), 4); }
void Serializer::AddDouble(double value) { WriteLittleEndian(std::bit_cast<uint64_t>(value), 8); }

void Serializer::AddString(std::optional<std::string_view> utf8) {
  if (!utf8) {
    AddInt(-1);
    return;
  }
  const std::u16string units = quor::Utf::ToUtf16(*utf8);
  // Counts UTF-16 units, as ReadString expects, not UTF-8 bytes. An empty text stores 0, which
  // keeps it apart from none.
  AddInt(static_cast<int32_t>(units.size()));
  for (char16_t unit : units) AddChar(unit);
}

}  // namespace Tarvik::Serialization
