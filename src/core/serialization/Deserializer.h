#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Tarvik::Serialization {

// Reads what Serializer writes. Every read checks that its bits lie inside the array and
// raises SerializationError when they do not.
class Deserializer {
 public:
  // The next bit to read.
  int32_t Offset = 0;

  Deserializer() = default;
  explicit Deserializer(std::span<const uint8_t> bytes) { SetBytes(bytes); }
  void SetBytes(std::span<const uint8_t> bytes);
  std::span<const uint8_t> Bytes() const { return bytes_; }
  int64_t BitCount() const { return static_cast<int64_t>(bytes_.size()) * 8; }

  // Reads `count` bits (1 to 8).
  uint8_t ReadBits(int count);
  uint8_t ReadByte() { return ReadBits(8); }
  bool ReadBool() { return ReadByte() != 0; }
  int16_t ReadShort() { return static_cast<int16_t>(ReadLittleEndian(2)); }
  char16_t ReadChar() { return static_cast<char16_t>(ReadLittleEndian(2)); }
  int32_t ReadInt() { return static_cast<int32_t>(ReadLittleEndian(4)); }
  int64_t ReadLong() { return static_cast<int64_t>(ReadLittleEndian(8)); }
  float ReadFloat();
  double ReadDouble();
  // None for a negative count.
  std::optional<std::string> ReadString();

  uint8_t PeekByte();
  int32_t PeekInt();

  // Raises SerializationError unless `bits` more bits can be read from Offset.
  void Require(int64_t bits, const char* what) const;

 private:
  uint64_t ReadLittleEndian(int bytes);

  std::span<const uint8_t> bytes_;
};

}  // namespace Tarvik::Serialization
