/*
 * Supplies the one-field records that the base map stores for text keys and bool values, and a
 * lookup that treats an absent key like a stored false.
 */
#include "core/serialization/DictionaryStringBool.h"

bool DictionaryStringBool::operator[](const std::string& key) const {
  const bool* value = Find(key);
  return value && *value;
}

void DictionaryStringBool::Key::Serialize(Tarvik::Serialization::KeyBasedSerializer& s) const {
  // A key of none still writes the field, with a count of -1 in place of text.
  s.AddString("key", key ? std::optional<std::string_view>(*key) : std::nullopt);
}
void DictionaryStringBool::Key::Deserialize(Tarvik::Serialization::KeyBasedDeserializer& d) {
  key = d.ReadString("key", std::nullopt);
}

void DictionaryStringBool::Value::Serialize(Tarvik::Serialization::KeyBasedSerializer& s) const {
  s.AddBool("value", value);
}
void DictionaryStringBool::Value::Deserialize(Tarvik::Serialization::KeyBasedDeserializer& d) {
  value = d.ReadBool("value", false);
}
