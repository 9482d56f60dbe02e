#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/serialization/IKeyBasedSerializable.h"
#include "core/serialization/KeyBasedDeserializer.h"
#include "core/serialization/KeyBasedSerializer.h"
#include "platform/text/Utf.h"

namespace Tarvik::Serialization {

// The shared part of the serializable maps: entries in the order they were added, stored as
// the parallel record arrays "keys" and "values" of Derived::Key and Derived::Value.
template <class Derived, class K, class V>
class SerializableDictionary : public IKeyBasedSerializable {
 public:
  // Replaces the value of a key it holds, else adds the pair.
  void Set(const K& rawKey, V value) {
    const K key = Stored(rawKey);
    if (const auto it = index_.find(key); it != index_.end()) {
      entries_[it->second].second = std::move(value);
      return;
    }
    Add(key, std::move(value));
  }
  bool ContainsKey(const K& key) const { return index_.contains(Stored(key)); }
  // Raises std::invalid_argument when the key is already there.
  void Add(const K& rawKey, V value) {
    const K key = Stored(rawKey);
    if (!index_.emplace(key, entries_.size()).second) {
      throw std::invalid_argument("An item with the same key has already been added");
    }
    entries_.emplace_back(key, std::move(value));
  }
  size_t Count() const { return entries_.size(); }

  void Serialize(KeyBasedSerializer& s) const override {
    std::vector<typename Derived::Key> keys(entries_.size());
    std::vector<typename Derived::Value> values(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
      keys[i].key = entries_[i].first;
      values[i].value = entries_[i].second;
    }
    s.AddArray("keys", keys);
    s.AddArray("values", values);
  }

  // A record without "keys" or "values" reads as an empty map; pairs whose key or value is
  // missing (an empty group), or that lie past the shorter array, are dropped.
  void Deserialize(KeyBasedDeserializer& d) override {
    const auto keys = d.ReadArray<typename Derived::Key>("keys");
    const auto values = d.ReadArray<typename Derived::Value>("values");
    entries_.clear();
    index_.clear();
    if (!keys || !values) return;
    for (size_t i = 0; i < std::min(keys->size(), values->size()); ++i) {
      if (!(*keys)[i] || !(*values)[i]) continue;
      const std::optional<K> key = (*keys)[i]->key;
      if (key) Add(*key, (*values)[i]->value);
    }
  }

 protected:
  const V* Find(const K& key) const {
    const auto it = index_.find(Stored(key));
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }

 private:
  // A text key as the record will hold it (bad UTF-8 replaced), so that two keys which would
  // be written alike are one key here too and the record always reads back.
  static K Stored(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
      return quor::Utf::Valid(key);
    } else {
      return key;
    }
  }

  std::vector<std::pair<K, V>> entries_;
  std::unordered_map<K, size_t> index_;
};

}  // namespace Tarvik::Serialization
