#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace Tarvik::Serialization {

// Writes bits into a byte array the caller owns and sizes; the array never grows. Numbers
// are little-endian; strings are a 32-bit count of UTF-16 units, then the units (-1: none).
class Serializer {
 public:
  // The next bit to write, counted from bit 0 of byte 0.
  int32_t Offset = 0;

  Serializer() = default;
  explicit Serializer(std::span<uint8_t> bytes) { SetBytes(bytes); }
  void SetBytes(std::span<uint8_t> bytes);
  void Reset() { Offset = 0; }
  std::span<uint8_t> Bytes() const { return bytes_; }

  // Writes the low `count` bits (1 to 8) of value.
  void WriteBits(uint8_t value, int count);
  void WriteByte(uint8_t value) { WriteBits(value, 8); }
  void AddByte(uint8_t value) { WriteByte(value); }
  void AddBool(bool value) { WriteByte(value ? 1 : 0); }
  void AddShort(int16_t value);
  void AddChar(char16_t value) { AddShort(static_cast<int16_t>(value)); }
  void AddInt(int32_t value);
  void AddLong(int64_t value);
  void AddFloat(float value);
  void AddDouble(double value);
  void AddString(std::optional<std::string_view> utf8);

  // Bytes in use: Offset / 8 rounded up.
  int32_t Size() const { return (Offset + 7) / 8; }

 private:
  void WriteLittleEndian(uint64_t value, int bytes);

  std::span<uint8_t> bytes_;
};

}  // namespace Tarvik::Serialization
