#pragma once

#include <cstdint>

#include "core/serialization/SerializableDictionary.h"

// A map from int32 keys to doubles, stored as a key-based record.
class DictionaryIntDouble
    : public Tarvik::Serialization::SerializableDictionary<DictionaryIntDouble, int32_t, double> {
 public:
  struct Key : Tarvik::Serialization::IKeyBasedSerializable {
    int32_t key = 0;
    void Serialize(Tarvik::Serialization::KeyBasedSerializer& s) const override;
    void Deserialize(Tarvik::Serialization::KeyBasedDeserializer& d) override;
  };
  struct Value : Tarvik::Serialization::IKeyBasedSerializable {
    double value = 0.0;
    void Serialize(Tarvik::Serialization::KeyBasedSerializer& s) const override;
    void Deserialize(Tarvik::Serialization::KeyBasedDeserializer& d) override;
  };

  // Raises std::out_of_range for a key it does not hold.
  double operator[](int32_t key) const;
};
