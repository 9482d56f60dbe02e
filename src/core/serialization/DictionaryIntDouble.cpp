/*
 * Supplies the one-field records that the base map stores for int keys and double values, and a
 * lookup that throws when Find returns null.
 */
#include "core/serialization/DictionaryIntDouble.h"

#include <string>

double DictionaryIntDouble::operator[](int32_t key) const {
  if (const double* value = Find(key)) return *value;
  throw std::out_of_range("The key " + std::to_string(key) + " was not present in the dictionary");
}

void DictionaryIntDouble::Key::Serialize(Tarvik::Serialization::KeyBasedSerializer& s) const { s.AddInt("key", key); }
void DictionaryIntDouble::Key::Deserialize(Tarvik::Serialization::KeyBasedDeserializer& d) { key = d.ReadInt("key", 0); }

// As an array element this takes 160 bits: record length, tag and field length at 32 each, then
// the 64-bit double.
void DictionaryIntDouble::Value::Serialize(Tarvik::Serialization::KeyBasedSerializer& s) const {
  s.AddDouble("value", value);
}
void DictionaryIntDouble::Value::Deserialize(Tarvik::Serialization::KeyBasedDeserializer& d) {
  value = d.ReadDouble("value", 0.0);
}
