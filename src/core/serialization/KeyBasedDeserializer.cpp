/*
 * Reads named fields from a record whose field order is free. Construction walks the record once,
 * checks the lengths and maps each tag to its field's place; the typed reads then look up the
 * name's hash, move the reader there and decode. The reader is shared with nested records and the
 * caller, so its Offset after a typed read depends on the field just read. Code that reads on
 * after the record must first set it to FinalOffset, as ReadNested does.
 */
#include "core/serialization/KeyBasedDeserializer.h"

#include <algorithm>

#include "core/ExtendString.h"
#include "core/serialization/SerializationError.h"
#include "platform/app/Log.h"

namespace Tarvik::Serialization {
namespace {

constexpr int64_t LengthBits = 32;

std::string At(int64_t bit) { return " at bit " + std::to_string(bit); }

}  // namespace

KeyBasedDeserializer::KeyBasedDeserializer(Deserializer& deserializer)
    : KeyBasedDeserializer(deserializer, deserializer.BitCount()) {}

// For a nested record, limit is the end of the enclosing field, which keeps its lengths from
// reaching into whatever follows that field.
KeyBasedDeserializer::KeyBasedDeserializer(Deserializer& deserializer, int64_t limit)
    : reader_(deserializer), limit_(std::min(limit, deserializer.BitCount())) {
  BuildDirectory();
}

void KeyBasedDeserializer::BuildDirectory() {
  const int64_t p = reader_.Offset;
  if (p < 0) throw SerializationError("A record cannot start" + At(p));
  finalOffset_ = static_cast<int32_t>(p);
  if (limit_ < p + LengthBits) return;

  const int64_t total = reader_.ReadInt();
  // total counts its own length word. A record at bit 0 with one int field has total 128: record
  // length, tag, field length and payload, 32 bits each. The sum is done in 64 bits so that a huge
  // total cannot wrap round and pass the check.
  const int64_t end = p + total;
  if (total < LengthBits || end > limit_) {
    throw SerializationError("The record" + At(p) + " claims " + std::to_string(total) + " bits, but " +
                             std::to_string(limit_ - p) + " are there");
  }
  int64_t q = p + LengthBits;
  while (q < end) {
    if (end - q < 2 * LengthBits) throw SerializationError("The field" + At(q) + " is cut short by its record's end");
    const int32_t tag = reader_.ReadInt();
    // Field lengths count from here, after the tag. For that int field f is 64 and length is 64,
    // so q becomes 128 and the loop ends.
    const int32_t f = reader_.Offset;
    const int64_t length = reader_.ReadInt();
    // The lower bound also makes q grow on each pass, so a zero length cannot stall the loop.
    if (length < LengthBits || f + length > end) {
      throw SerializationError("The field" + At(f) + " claims " + std::to_string(length) + " bits, but its record has " +
                               std::to_string(end - f) + " left");
    }
    // Tags are name hashes, so two different names with the same hash end up here too.
    if (!positions_.emplace(tag, Field{f, f + length}).second) {
      throw SerializationError("Two fields of the record" + At(p) + " have the tag " + std::to_string(tag));
    }
    q = f + length;
    reader_.Offset = static_cast<int32_t>(q);
  }
  finalOffset_ = static_cast<int32_t>(q);
}

const KeyBasedDeserializer::Field* KeyBasedDeserializer::FindField(std::string_view name) const {
  const auto it = positions_.find(ExtendString::MyGetHashCode(name));
  return it == positions_.end() ? nullptr : &it->second;
}

int32_t KeyBasedDeserializer::FieldPosition(std::string_view name) const {
  const Field* field = FindField(name);
  return field ? field->position : -1;
}

void KeyBasedDeserializer::ReadAndCheckLength(int32_t innerSize) {
  // A wrong length is only logged; the caller still reads a payload of the size it expects.
  // Reading the length word also puts the reader on that payload.
  if (reader_.ReadInt() != innerSize + LengthBits) quor::Log::Error("KeyBasedDeserializer.ReadInt with incorrect length");
}

bool KeyBasedDeserializer::SeekPayload(std::string_view name, int32_t payloadBits) {
  const Field* field = FindField(name);
  if (!field) return false;
  reader_.Offset = field->position;
  ReadAndCheckLength(payloadBits);
  return true;
}

int32_t KeyBasedDeserializer::ReadCount(const Field& field, int64_t elementBits) {
  reader_.Offset = field.position + static_cast<int32_t>(LengthBits);
  // Taken before the count is read, hence the extra LengthBits. An array of 3 ints has length 160,
  // so room is 96, and a count of 4, needing 128, throws.
  const int64_t room = field.end - reader_.Offset - LengthBits;
  const int32_t count = reader_.ReadInt();
  if (count > 0 && static_cast<int64_t>(count) * elementBits > room) {
    throw SerializationError("The field" + At(field.position) + " counts " + std::to_string(count) +
                             " elements but has room for " + std::to_string(std::max<int64_t>(0, room / elementBits)));
  }
  return std::max(count, 0);
}

int32_t KeyBasedDeserializer::ReadInt(std::string_view name, int32_t fallback) {
  return SeekPayload(name, 32) ? reader_.ReadInt() : fallback;
}

uint8_t KeyBasedDeserializer::ReadByte(std::string_view name, uint8_t fallback) {
  return SeekPayload(name, 8) ? reader_.ReadByte() : fallback;
}

bool KeyBasedDeserializer::ReadBool(std::string_view name, bool fallback) {
  return SeekPayload(name, 8) ? reader_.ReadBool() : fallback;
}

int64_t KeyBasedDeserializer::ReadLong(std::string_view name, int64_t fallback) {
  return SeekPayload(name, 64) ? reader_.ReadLong() : fallback;
}

float KeyBasedDeserializer::ReadFloat(std::string_view name, float fallback) {
  return SeekPayload(name, 32) ? reader_.ReadFloat() : fallback;
}

double KeyBasedDeserializer::ReadDouble(std::string_view name, double fallback) {
  return SeekPayload(name, 64) ? reader_.ReadDouble() : fallback;
}

glm::vec2 KeyBasedDeserializer::ReadVector2(std::string_view name, glm::vec2 fallback) {
  if (!SeekPayload(name, 64)) return fallback;
  const float x = reader_.ReadFloat();
  return {x, reader_.ReadFloat()};
}

quor::DateTime KeyBasedDeserializer::ReadDateTime(std::string_view name, quor::DateTime fallback) {
  if (!SeekPayload(name, 64)) return fallback;
  const int64_t ticks = reader_.ReadLong();
  if (ticks < 0 || ticks > quor::DateTime::MaxTicks) {
    throw SerializationError("The field \"" + std::string(name) + "\" holds " + std::to_string(ticks) +
                             " ticks, which is not a date");
  }
  return {ticks, quor::DateTime::Kind::Unspecified};
}

std::optional<std::string> KeyBasedDeserializer::ReadString(std::string_view name,
                                                            std::optional<std::string> fallback) {
  const Field* field = FindField(name);
  if (!field) return fallback;
  reader_.Offset = field->position + static_cast<int32_t>(LengthBits);
  // The fallback is for a missing field only: a stored none comes back as none.
  return reader_.ReadString();
}

std::vector<bool> KeyBasedDeserializer::ReadBoolList(std::string_view name) {
  const Field* field = FindField(name);
  if (!field) return {};
  const int32_t count = ReadCount(*field, 8);
  std::vector<bool> values(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) values[i] = reader_.ReadBool();
  return values;
}

std::vector<int32_t> KeyBasedDeserializer::ReadIntArray(std::string_view name, int32_t minSize) {
  const Field* field = FindField(name);
  const int32_t count = field ? ReadCount(*field, 32) : 0;
  std::vector<int32_t> values(static_cast<size_t>(std::max({count, minSize, 0})), 0);
  for (int32_t i = 0; i < count; ++i) values[i] = reader_.ReadInt();
  return values;
}

std::vector<std::optional<std::string>> KeyBasedDeserializer::ReadStringArray(std::string_view name,
                                                                              int32_t minSize) {
  const Field* field = FindField(name);
  // 32 bits is the least a string takes: a none or empty one is just its count word.
  const int32_t count = field ? ReadCount(*field, 32) : 0;
  std::vector<std::optional<std::string>> values(static_cast<size_t>(std::max({count, minSize, 0})));
  for (int32_t i = 0; i < count; ++i) values[i] = reader_.ReadString();
  return values;
}

bool KeyBasedDeserializer::ConsumeEmptyGroup(int64_t limit) {
  if (reader_.Offset + LengthBits > limit) {
    throw SerializationError("A nested record" + At(reader_.Offset) + " runs past the end of its field");
  }
  // A length of 32 is a length word with nothing after it, so an object that wrote no fields also
  // reads as none. Otherwise Offset stays put, since ReadNested must start on the length word.
  if (reader_.PeekInt() != LengthBits) return false;
  reader_.Offset += static_cast<int32_t>(LengthBits);
  return true;
}

void KeyBasedDeserializer::ReadNested(IKeyBasedSerializable& object, int64_t limit) {
  KeyBasedDeserializer nested(reader_, limit);
  object.Deserialize(nested);
  // Deserialize may read fields in any order or skip some, so the reader can be anywhere; the next
  // list element starts at FinalOffset.
  reader_.Offset = nested.FinalOffset();
}

}  // namespace Tarvik::Serialization

