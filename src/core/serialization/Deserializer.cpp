/*
 * Decodes numbers and texts from a borrowed byte span, starting at any bit. All reads come down to
 * ReadBits, which advances the public Offset; wider numbers are put together low byte first.
 * Require runs before the bytes are touched, so a failed number read throws with Offset unmoved.
 * Peeks read and then put Offset back.
 */
#include "core/serialization/Deserializer.h"

#include <bit>
#include <limits>

#include "core/serialization/SerializationError.h"
#include "platform/text/Utf.h"

namespace Tarvik::Serialization {

void Deserializer::SetBytes(std::span<const uint8_t> bytes) {
  // Offset is an int32 counting bits, so the byte count times 8 must fit in one.
  if (bytes.size() > std::numeric_limits<int32_t>::max() / 8) {
    throw SerializationError("A record array can hold at most 256 MiB");
  }
  bytes_ = bytes;
  Offset = 0;
}

void Deserializer::Require(int64_t bits, const char* what) const {
  if (Offset < 0 || bits < 0 || Offset + bits > BitCount()) {
    throw SerializationError(std::string("Reading ") + what + " at bit " + std::to_string(Offset) +
                             " runs past the end of the " + std::to_string(bytes_.size()) + "-byte record");
  }
}

uint8_t Deserializer::ReadBits(int count) {
  if (count < 1 || count > 8) throw SerializationError("ReadBits reads 1 to 8 bits, not " + std::to_string(count));
  Require(count, "bits");
  const int s = Offset % 8;
  const size_t b = static_cast<size_t>(Offset / 8);
  // At Offset 13 with count 6, s is 5: byte 1 gives its top 3 bits, and the low 3 bits of byte 2
  // go above them.
  unsigned v = bytes_[b] >> s;
  if (count > 8 - s) v |= static_cast<unsigned>(bytes_[b + 1]) << (8 - s);
  Offset += count;
  return static_cast<uint8_t>(v & ((1u << count) - 1));
}

uint64_t Deserializer::ReadLittleEndian(int bytes) {
  Require(8 * bytes, "a number");
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(ReadBits(8)) << (8 * i);
  return v;
}

float Deserializer::ReadFloat() { return std::bit_cast<float>(static_cast<uint32_t>(ReadLittleEndian(4))); }
double Deserializer::ReadDouble() { return std::bit_cast<double>(ReadLittleEndian(8)); }

std::optional<std::string> Deserializer::ReadString() {
  const int32_t count = ReadInt();
  if (count < 0) return std::nullopt;
  // Checked before the allocation, so a corrupt count cannot ask for gigabytes.
  Require(16 * static_cast<int64_t>(count), "a string");
  std::u16string units(static_cast<size_t>(count), u'\0');
  for (auto& unit : units) unit = ReadChar();
  return quor::Utf::ToUtf8(units);
}

uint8_t Deserializer::PeekByte() {
  const int32_t at = Offset;
  const uint8_t v = ReadByte();
  Offset = at;
  return v;
}

int32_t Deserializer::PeekInt() {
  const int32_t at = Offset;
  const int32_t v = ReadInt();
  Offset = at;
  return v;
}

}  // namespace Tarvik::Serialization
