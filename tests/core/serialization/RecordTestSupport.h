/*
 * Turns an object into the bytes of one record and back, and bytes into readable hex and back.
 * Write and Read wrap the set-up that the serializers need, so a test can compare whole vectors.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/serialization/KeyBasedDeserializer.h"
#include "core/serialization/KeyBasedSerializer.h"

namespace record_testing {

// The object's record, written on its own.
template <class T>
std::vector<uint8_t> Write(const T& object, size_t capacity = 1024) {
  std::vector<uint8_t> bytes(capacity);
  Tarvik::Serialization::Serializer writer(bytes);
  Tarvik::Serialization::KeyBasedSerializer s(writer);
  s.Start();
  object.Serialize(s);
  s.Finish();
  // The size is final once Finish has run. The unused tail is cut off; a record larger than
  // capacity throws instead of growing the vector.
  bytes.resize(writer.Size());
  return bytes;
}

template <class T>
T Read(const std::vector<uint8_t>& bytes) {
  Tarvik::Serialization::Deserializer reader(bytes);
  Tarvik::Serialization::KeyBasedDeserializer d(reader);
  T object;
  object.Deserialize(d);
  return object;
}

// "80 00 00 00 B7 64" -> bytes.
inline std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  unsigned byte;
  int used;
  // %n stores the characters consumed, space included, and does not count as a match. At the end
  // of the text sscanf returns EOF, which ends the loop.
  for (const char* p = hex.c_str(); std::sscanf(p, " %2x%n", &byte, &used) == 1; p += used) {
    out.push_back(static_cast<uint8_t>(byte));
  }
  return out;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes, size_t count) {
  std::string out;
  // Space, two digits and the terminating zero.
  char buf[4];
  for (size_t i = 0; i < count && i < bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", bytes[i]);
    out += buf;
  }
  return out;
}

}  // namespace record_testing
