#pragma once

namespace Tarvik::Serialization {

class KeyBasedSerializer;
class KeyBasedDeserializer;

// An object stored as a key-based record: Serialize writes its fields, Deserialize reads
// them back by name. Types read through the generic readers also need a default constructor.
class IKeyBasedSerializable {
 public:
  virtual ~IKeyBasedSerializable() = default;
  virtual void Serialize(KeyBasedSerializer& serializer) const = 0;
  virtual void Deserialize(KeyBasedDeserializer& deserializer) = 0;
};

}  // namespace Tarvik::Serialization
