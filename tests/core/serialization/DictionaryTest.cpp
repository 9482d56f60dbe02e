/*
 * Pins how two dictionary types are stored as records and read back. A map is written as two
 * parallel arrays, "keys" and "values", whose elements are small records of their own, and reading
 * pairs them by index. Whole maps go through Write and Read. Small structs with a Serialize of
 * their own produce the odd records: uneven arrays, an absent array, a key of none and a repeated
 * key.
 */
#include <gtest/gtest.h>

#include "core/serialization/DictionaryIntDouble.h"
#include "core/serialization/DictionaryStringBool.h"
#include "core/serialization/KeyBasedDeserializer.h"
#include "core/serialization/KeyBasedSerializer.h"
#include "core/serialization/RecordTestSupport.h"

namespace record_testing {
namespace {

using namespace Tarvik::Serialization;

TEST(DictionaryTest, GoldenIntDoubleRecord) {
  DictionaryIntDouble map;
  map.Add(7, 0.5);
  const auto bytes = Write(map);
  // Lengths are little-endian counts of bits. 0x200 is 512 bits, the whole 64 bytes. The keys
  // field is 0xC0 = 192 bits: its length word, a count of 1 and a 16-byte element. The values
  // field is 0xE0 = 224 bits, as a double takes 4 bytes more than an int.
  EXPECT_EQ(ToHex(bytes, 100),
            "00 02 00 00 96 E8 B9 6E C0 00 00 00 01 00 00 00 80 00 00 00 B7 64 1A B4 40 00 00 00 07 00 00 00 "
            "C4 83 DD 46 E0 00 00 00 01 00 00 00 A0 00 00 00 AF 90 7C 6B 60 00 00 00 00 00 00 00 00 00 E0 3F");
  const auto back = Read<DictionaryIntDouble>(bytes);
  EXPECT_EQ(back.Count(), 1u);
  EXPECT_EQ(back[7], 0.5);
}

TEST(DictionaryTest, RoundTripsInInsertionOrder) {
  DictionaryStringBool map;
  map.Set("b", true);
  map.Set("a", false);
  // Setting "b" again changes its value without adding an entry, so the count stays 3.
  map.Set("b", false);
  map.Add("\xC3\xA9t\xC3\xA9", true);
  const auto bytes = Write(map);
  const auto back = Read<DictionaryStringBool>(bytes);
  EXPECT_EQ(back.Count(), 3u);
  EXPECT_FALSE(back["b"]);
  EXPECT_FALSE(back["a"]);
  EXPECT_TRUE(back["\xC3\xA9t\xC3\xA9"]);
  // An absent key reads as false here, while DictionaryIntDouble throws for one. ContainsKey is
  // what tells absent from false.
  EXPECT_FALSE(back["never"]);
  EXPECT_TRUE(back.ContainsKey("a"));
  EXPECT_FALSE(back.ContainsKey("never"));
  // Equal bytes show that the order survived too, which lookups can't.
  EXPECT_EQ(Write(back), bytes);
}

TEST(DictionaryTest, KeysThatDifferOnlyInBadBytesAreOneKeyAndTheRecordReadsBack) {
  DictionaryStringBool map;
  map.Set("ship\xFF", true);
  map.Set("ship\xC0", false);  // written alike: the second replaces the first
  map.Set("ok", true);
  EXPECT_EQ(map.Count(), 2u);
  EXPECT_FALSE(map["ship\xFF"]);
  // EF BF BD is U+FFFD, the replacement character. A bad byte counts as that character when keys
  // are compared, so this key matches too.
  EXPECT_TRUE(map.ContainsKey("ship\xEF\xBF\xBD"));
  EXPECT_THROW(map.Add("ship\xFE", true), std::invalid_argument);
  const auto back = Read<DictionaryStringBool>(Write(map));
  EXPECT_EQ(back.Count(), 2u);
  EXPECT_FALSE(back["ship\xFF"]);
  EXPECT_TRUE(back["ok"]);
  EXPECT_EQ(Write(back), Write(map));
}

TEST(DictionaryTest, EmptyMapsAndMissingKeys) {
  const auto bytes = Write(DictionaryIntDouble{});
  // Both arrays are there, each with a count of 0.
  EXPECT_EQ(ToHex(bytes, 100), "E0 00 00 00 96 E8 B9 6E 40 00 00 00 00 00 00 00 C4 83 DD 46 40 00 00 00 00 00 00 00");
  EXPECT_EQ(Read<DictionaryIntDouble>(bytes).Count(), 0u);
  DictionaryIntDouble map;
  EXPECT_THROW(map[1], std::out_of_range);
  map.Add(1, 2);
  // Add refuses a key that is already there; Set overwrites its value.
  EXPECT_THROW(map.Add(1, 3), std::invalid_argument);
  map.Set(1, 3);
  EXPECT_EQ(map[1], 3);
}

// A record written by hand: three keys, two values.
struct Uneven : IKeyBasedSerializable {
  void Serialize(KeyBasedSerializer& s) const override {
    std::vector<DictionaryIntDouble::Key> keys(3);
    std::vector<DictionaryIntDouble::Value> values(2);
    for (int i = 0; i < 3; ++i) keys[i].key = i + 1;
    values[0].value = 0.25;
    values[1].value = 0.75;
    s.AddArray("keys", keys);
    s.AddArray("values", values);
  }
  // Empty because this type is only written; the test reads its bytes back as a
  // DictionaryIntDouble.
  void Deserialize(KeyBasedDeserializer&) override {}
};

TEST(DictionaryTest, ExtraKeysAreDropped) {
  const auto map = Read<DictionaryIntDouble>(Write(Uneven{}));
  EXPECT_EQ(map.Count(), 2u);
  EXPECT_EQ(map[1], 0.25);
  EXPECT_EQ(map[2], 0.75);
  EXPECT_FALSE(map.ContainsKey(3));
}

TEST(DictionaryTest, MissingArraysAndElementsReadAsNothing) {
  struct OnlyKeys : IKeyBasedSerializable {
    void Serialize(KeyBasedSerializer& s) const override {
      s.AddArray("keys", std::vector<DictionaryStringBool::Key>(1));
    }
    void Deserialize(KeyBasedDeserializer&) override {}
  };
  EXPECT_EQ(Read<DictionaryStringBool>(Write(OnlyKeys{})).Count(), 0u);

  // A key stored as none (its string field reads as none) is dropped with its value.
  struct NoneKey : IKeyBasedSerializable {
    void Serialize(KeyBasedSerializer& s) const override {
      std::vector<DictionaryStringBool::Key> keys(2);
      // keys[0] stays unset. Dropping it must not shift the pairs: "kept" still belongs to the
      // value at index 1.
      keys[1].key = "kept";
      std::vector<DictionaryStringBool::Value> values(2);
      values[1].value = true;
      s.AddArray("keys", keys);
      s.AddArray("values", values);
    }
    void Deserialize(KeyBasedDeserializer&) override {}
  };
  const auto map = Read<DictionaryStringBool>(Write(NoneKey{}));
  EXPECT_EQ(map.Count(), 1u);
  EXPECT_TRUE(map["kept"]);
}

TEST(DictionaryTest, ARepeatedKeyIsAnError) {
  struct Twice : IKeyBasedSerializable {
    void Serialize(KeyBasedSerializer& s) const override {
      // Both elements keep their default key, so the same key is stored twice. The error is the
      // invalid_argument that Add also throws, not a SerializationError.
      std::vector<DictionaryIntDouble::Key> keys(2);
      s.AddArray("keys", keys);
      s.AddArray("values", std::vector<DictionaryIntDouble::Value>(2));
    }
    void Deserialize(KeyBasedDeserializer&) override {}
  };
  EXPECT_THROW(Read<DictionaryIntDouble>(Write(Twice{})), std::invalid_argument);
}

}  // namespace
}  // namespace record_testing
