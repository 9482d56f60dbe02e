#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "core/serialization/Deserializer.h"
#include "core/serialization/IKeyBasedSerializable.h"
#include "platform/app/DateTime.h"

namespace Tarvik::Serialization {

template <class T>
concept KeyBasedRecord = std::derived_from<T, IKeyBasedSerializable> && std::default_initializable<T>;

// Reads a key-based record: the constructor builds a directory of its fields, then each
// field is found by name in any order. Missing fields give the caller's default.
//
// Every length is checked before it is followed: a record or field that does not fit inside
// its enclosing record, a field shorter than its length word, a count larger than its field
// has room for or two fields with one tag raise SerializationError.
class KeyBasedDeserializer {
 public:
  // Reads the record that starts at the reader's offset. With fewer than 32 bits left there
  // is no record: no fields, and FinalOffset is where it would have started.
  explicit KeyBasedDeserializer(Deserializer& deserializer);

  // The bit offset of the named field's length word, or -1.
  int32_t FieldPosition(std::string_view name) const;
  // Where the record ends, for a caller that reads on after it.
  int32_t FinalOffset() const { return finalOffset_; }

  int32_t ReadInt(std::string_view name, int32_t fallback);
  uint8_t ReadByte(std::string_view name, uint8_t fallback);
  bool ReadBool(std::string_view name, bool fallback);
  int64_t ReadLong(std::string_view name, int64_t fallback);
  float ReadFloat(std::string_view name, float fallback);
  double ReadDouble(std::string_view name, double fallback);
  glm::vec2 ReadVector2(std::string_view name, glm::vec2 fallback);
  // A date read back has no kind.
  quor::DateTime ReadDateTime(std::string_view name, quor::DateTime fallback);
  std::optional<std::string> ReadString(std::string_view name, std::optional<std::string> fallback);
  // Empty when missing.
  std::vector<bool> ReadBoolList(std::string_view name);
  // At least minSize elements; those not stored are 0 or none.
  std::vector<int32_t> ReadIntArray(std::string_view name, int32_t minSize);
  std::vector<std::optional<std::string>> ReadStringArray(std::string_view name, int32_t minSize);

  template <KeyBasedRecord T>
  std::optional<T> ReadOther(std::string_view name, std::optional<T> fallback = std::nullopt) {
    const Field* field = FindField(name);
    if (!field) return fallback;
    reader_.Offset = field->position;
    return DeserializeWithin<T>(field->end);
  }
  // None when missing; an element stored as an empty group reads as none.
  template <KeyBasedRecord T>
  std::optional<std::vector<std::optional<T>>> ReadList(std::string_view name) {
    const Field* field = FindField(name);
    if (!field) return std::nullopt;
    const int32_t count = ReadCount(*field, 32);
    std::vector<std::optional<T>> list;
    list.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) list.push_back(DeserializeWithin<T>(field->end));
    return list;
  }
  template <KeyBasedRecord T>
  std::optional<std::vector<std::optional<T>>> ReadArray(std::string_view name) {
    return ReadList<T>(name);
  }
  // Reads one group at the reader's offset: none for an empty group.
  template <KeyBasedRecord T>
  std::optional<T> DeserializeOther() {
    return DeserializeWithin<T>(limit_);
  }

  // Reads a field's length word and logs an error unless it is innerSize + 32.
  void ReadAndCheckLength(int32_t innerSize);

 private:
  struct Field {
    int32_t position;  // of its length word
    int64_t end;
  };

  KeyBasedDeserializer(Deserializer& deserializer, int64_t limit);
  void BuildDirectory();
  const Field* FindField(std::string_view name) const;
  // Moves to a fixed-size field's payload; false when the field is missing.
  bool SeekPayload(std::string_view name, int32_t payloadBits);
  // Moves past a variable field's length word and reads its element count, checked against
  // the room the field has for elements of at least elementBits each.
  int32_t ReadCount(const Field& field, int64_t elementBits);
  bool ConsumeEmptyGroup(int64_t limit);
  void ReadNested(IKeyBasedSerializable& object, int64_t limit);

  template <KeyBasedRecord T>
  std::optional<T> DeserializeWithin(int64_t limit) {
    if (ConsumeEmptyGroup(limit)) return std::nullopt;
    T object;
    ReadNested(object, limit);
    return object;
  }

  Deserializer& reader_;
  int64_t limit_;
  std::unordered_map<int32_t, Field> positions_;
  int32_t finalOffset_ = 0;
};

}  // namespace Tarvik::Serialization
