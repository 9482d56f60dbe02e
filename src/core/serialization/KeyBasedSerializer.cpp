/*
 * Writes tagged fields with their lengths through Writer, so that a reader can find them by name
 * and step over the others. Sizes known beforehand go out with the tag in FixedField; for the rest
 * StartGroup leaves a zero length word and EndGroup fills it in once the content is written.
 * Groups can nest, since the caller keeps the position of the group it opened. Nested objects
 * write straight into the same Writer.
 */
#include "core/serialization/KeyBasedSerializer.h"

#include "core/ExtendString.h"

namespace Tarvik::Serialization {

// start_ holds one position, so this pair serves the outermost record; nested records get their
// length word from AddElement.
void KeyBasedSerializer::Start() { start_ = StartGroup(); }
void KeyBasedSerializer::Finish() { EndGroup(start_); }

int32_t KeyBasedSerializer::StartGroup() {
  const int32_t position = Writer.Offset;
  Writer.AddInt(0);
  return position;
}

// Steps back to patch the length, then returns to the end so that writing goes on after the
// content. A group opened at 64 and ended at 160 gets 96, its own length word included.
void KeyBasedSerializer::EndGroup(int32_t position) {
  const int32_t end = Writer.Offset;
  Writer.Offset = position;
  Writer.AddInt(end - position);
  Writer.Offset = end;
}

// Names in one record need different hashes: KeyBasedDeserializer rejects a repeated tag.
void KeyBasedSerializer::Tag(std::string_view name) { Writer.AddInt(ExtendString::MyGetHashCode(name)); }

void KeyBasedSerializer::FixedField(std::string_view name, int32_t payloadBits) {
  Tag(name);
  Writer.AddInt(BITS_IN_INT + payloadBits);
}

void KeyBasedSerializer::AddInt(std::string_view name, int32_t value) {
  FixedField(name, BITS_IN_INT);
  Writer.AddInt(value);
}

void KeyBasedSerializer::AddByte(std::string_view name, uint8_t value) {
  FixedField(name, BITS_IN_BYTE);
  Writer.AddByte(value);
}

void KeyBasedSerializer::AddBool(std::string_view name, bool value) {
  FixedField(name, BITS_IN_BOOL);
  Writer.AddBool(value);
}

void KeyBasedSerializer::AddFloat(std::string_view name, float value) {
  FixedField(name, BITS_IN_FLOAT);
  Writer.AddFloat(value);
}

void KeyBasedSerializer::AddLong(std::string_view name, int64_t value) {
  FixedField(name, BITS_IN_LONG);
  Writer.AddLong(value);
}

void KeyBasedSerializer::AddDouble(std::string_view name, double value) {
  FixedField(name, BITS_IN_DOUBLE);
  Writer.AddDouble(value);
}

void KeyBasedSerializer::AddVector2(std::string_view name, glm::vec2 value) {
  FixedField(name, 2 * BITS_IN_FLOAT);
  Writer.AddFloat(value.x);
  Writer.AddFloat(value.y);
}

void KeyBasedSerializer::AddDateTime(std::string_view name, quor::DateTime value) { AddLong(name, value.Ticks()); }

void KeyBasedSerializer::AddString(std::string_view name, std::optional<std::string_view> value) {
  Tag(name);
  const int32_t group = StartGroup();
  Writer.AddString(value);
  EndGroup(group);
}

void KeyBasedSerializer::AddBoolList(std::string_view name, const std::vector<bool>& values) {
  Tag(name);
  const int32_t group = StartGroup();
  Writer.AddInt(static_cast<int32_t>(values.size()));
  for (bool v : values) Writer.AddBool(v);
  EndGroup(group);
}

void KeyBasedSerializer::AddIntArray(std::string_view name, std::span<const int32_t> values) {
  Tag(name);
  const int32_t group = StartGroup();
  Writer.AddInt(static_cast<int32_t>(values.size()));
  for (int32_t v : values) Writer.AddInt(v);
  EndGroup(group);
}

void KeyBasedSerializer::AddStringArray(std::string_view name, std::span<const std::optional<std::string>> values) {
  Tag(name);
  const int32_t group = StartGroup();
  Writer.AddInt(static_cast<int32_t>(values.size()));
  for (const auto& v : values) Writer.AddString(v ? std::optional<std::string_view>(*v) : std::nullopt);
  EndGroup(group);
}

void KeyBasedSerializer::AddOther(std::string_view name, const IKeyBasedSerializable* object) {
  Tag(name);
  // The nested record's own length word serves as the field's length, so there is no outer group
  // and no count.
  AddElement(object);
}

int32_t KeyBasedSerializer::BeginElements(std::string_view name, int32_t count) {
  Tag(name);
  const int32_t group = StartGroup();
  Writer.AddInt(count);
  return group;
}

void KeyBasedSerializer::AddElement(const IKeyBasedSerializable* element) {
  const int32_t group = StartGroup();
  // With no element the group closes at 32, which the reader takes as none.
  if (element) element->Serialize(*this);
  EndGroup(group);
}

}  // namespace Tarvik::Serialization
