#pragma once

#include <optional>
#include <string>

#include "core/serialization/SerializableDictionary.h"

// A map from texts to bools, stored as a key-based record.
class DictionaryStringBool
    : public Tarvik::Serialization::SerializableDictionary<DictionaryStringBool, std::string, bool> {
 public:
  struct Key : Tarvik::Serialization::IKeyBasedSerializable {
    std::optional<std::string> key;  // none is dropped when read back
    void Serialize(Tarvik::Serialization::KeyBasedSerializer& s) const override;
    void Deserialize(Tarvik::Serialization::KeyBasedDeserializer& d) override;
  };
  struct Value : Tarvik::Serialization::IKeyBasedSerializable {
    bool value = false;
    void Serialize(Tarvik::Serialization::KeyBasedSerializer& s) const override;
    void Deserialize(Tarvik::Serialization::KeyBasedDeserializer& d) override;
  };

  // False for a key it does not hold.
  bool operator[](const std::string& key) const;
};
