#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "core/serialization/IKeyBasedSerializable.h"
#include "core/serialization/Serializer.h"
#include "platform/app/DateTime.h"

namespace Tarvik::Serialization {

// Writes a key-based record: a length word, then fields, each its name's 32-bit hash, its
// own length in bits and its payload. Lengths count from the first bit of their length word.
class KeyBasedSerializer {
 public:
  static constexpr int32_t BITS_IN_BYTE = 8;
  static constexpr int32_t BITS_IN_BOOL = 8;
  static constexpr int32_t BITS_IN_INT = 32;
  static constexpr int32_t BITS_IN_FLOAT = 32;
  static constexpr int32_t BITS_IN_LONG = 64;
  static constexpr int32_t BITS_IN_DOUBLE = 64;

  Serializer& Writer;

  explicit KeyBasedSerializer(Serializer& serializer) : Writer(serializer) {}

  // Opens and closes the record at the writer's offset.
  void Start();
  void Finish();

  void AddInt(std::string_view name, int32_t value);
  void AddByte(std::string_view name, uint8_t value);
  void AddBool(std::string_view name, bool value);
  void AddFloat(std::string_view name, float value);
  void AddLong(std::string_view name, int64_t value);
  void AddDouble(std::string_view name, double value);
  void AddVector2(std::string_view name, glm::vec2 value);
  // The ticks only: whether the date was local or universal is not stored.
  void AddDateTime(std::string_view name, quor::DateTime value);
  void AddString(std::string_view name, std::optional<std::string_view> value);
  void AddBoolList(std::string_view name, const std::vector<bool>& values);
  void AddIntArray(std::string_view name, std::span<const int32_t> values);
  void AddStringArray(std::string_view name, std::span<const std::optional<std::string>> values);
  // A nested record of the object's fields; none is an empty group.
  void AddOther(std::string_view name, const IKeyBasedSerializable* object);
  template <class T>
  void AddList(std::string_view name, const std::vector<std::optional<T>>& list) {
    const int32_t group = BeginElements(name, static_cast<int32_t>(list.size()));
    for (const auto& element : list) AddElement(element ? &*element : nullptr);
    EndGroup(group);
  }
  template <class T>
  void AddArray(std::string_view name, const std::vector<T>& array) {
    const int32_t group = BeginElements(name, static_cast<int32_t>(array.size()));
    for (const auto& element : array) AddElement(&element);
    EndGroup(group);
  }

  // A length word to be filled in by EndGroup; returns where it is.
  int32_t StartGroup();
  void EndGroup(int32_t position);

 private:
  void Tag(std::string_view name);
  void FixedField(std::string_view name, int32_t payloadBits);
  // Tag, outer group and count of a list; returns the group for EndGroup.
  int32_t BeginElements(std::string_view name, int32_t count);
  // One element's fields as a nested record; none is an empty group.
  void AddElement(const IKeyBasedSerializable* element);

  int32_t start_ = 0;
};

}  // namespace Tarvik::Serialization
