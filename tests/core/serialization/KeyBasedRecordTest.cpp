/*
 * Pins the keyed record format, from raw bits over single fields to whole objects. A record is a
 * length word followed by fields, each made of a tag for its name, a length word and the payload;
 * lengths count bits and include their own word. Fields are found by tag, so they can be read in
 * any order or skipped. Writing runs Start, the Add calls, then Finish; reading builds a
 * KeyBasedDeserializer on a Deserializer, which checks the layout first. Later tests feed damaged
 * bytes and expect a SerializationError or, for one wrong length, a log message.
 */
#include <gtest/gtest.h>

#include "core/serialization/KeyBasedDeserializer.h"
#include "core/serialization/KeyBasedSerializer.h"
#include "core/serialization/SerializationError.h"
#include "core/serialization/RecordTestSupport.h"
#include "support/LogCapture.h"

namespace record_testing {
namespace {

using namespace Tarvik::Serialization;

struct Point : IKeyBasedSerializable {
  int32_t x = 0;
  void Serialize(KeyBasedSerializer& s) const override { s.AddInt("x", x); }
  // A missing x reads as -1, so it can't be mistaken for the 0 of a fresh Point.
  void Deserialize(KeyBasedDeserializer& d) override { x = d.ReadInt("x", -1); }
};

// Writes nothing, so it is stored as an empty group.
struct Nothing : IKeyBasedSerializable {
  void Serialize(KeyBasedSerializer&) const override {}
  void Deserialize(KeyBasedDeserializer&) override {}
};

// A record with a field of every kind.
struct Everything : IKeyBasedSerializable {
  int32_t i = 0;
  uint8_t by = 0;
  bool flag = false;
  float f = 0;
  int64_t l = 0;
  double dbl = 0;
  glm::vec2 v{0};
  quor::DateTime date;
  std::optional<std::string> text, none;
  std::vector<bool> bools;
  std::vector<int32_t> ints;
  std::vector<std::optional<std::string>> texts;
  std::optional<Point> other;
  std::optional<std::vector<std::optional<Point>>> list, array;

  // list and array must be set, and so must the array's elements, since they are dereferenced here
  // unchecked; Sample sees to that. other may be none and is then passed as a null pointer.
  void Serialize(KeyBasedSerializer& s) const override {
    s.AddInt("i", i);
    s.AddByte("by", by);
    s.AddBool("flag", flag);
    s.AddFloat("f", f);
    s.AddLong("l", l);
    s.AddDouble("dbl", dbl);
    s.AddVector2("v", v);
    s.AddDateTime("date", date);
    s.AddString("text", text);
    s.AddString("none", none);
    s.AddBoolList("bools", bools);
    s.AddIntArray("ints", ints);
    s.AddStringArray("texts", texts);
    s.AddOther("other", other ? &*other : nullptr);
    s.AddList("list", *list);
    // The array is written from plain points, so unlike the list it can't carry a none.
    std::vector<Point> points;
    for (const auto& p : *array) points.push_back(*p);
    s.AddArray("array", points);
  }
  // Reads in another order than the writer's.
  void Deserialize(KeyBasedDeserializer& d) override {
    array = d.ReadArray<Point>("array");
    texts = d.ReadStringArray("texts", 0);
    date = d.ReadDateTime("date", {});
    v = d.ReadVector2("v", {});
    none = d.ReadString("none", "fallback");
    text = d.ReadString("text", std::nullopt);
    list = d.ReadList<Point>("list");
    other = d.ReadOther<Point>("other");
    ints = d.ReadIntArray("ints", 0);
    bools = d.ReadBoolList("bools");
    dbl = d.ReadDouble("dbl", 0);
    l = d.ReadLong("l", 0);
    f = d.ReadFloat("f", 0);
    flag = d.ReadBool("flag", false);
    by = d.ReadByte("by", 0);
    i = d.ReadInt("i", 0);
  }
};

// The values would show common losses: i and l are negative and l needs more than 32 bits, 0.1 has
// no exact binary form, the text mixes two-byte and four-byte UTF-8, and texts holds both a none
// and an empty string. The field called none stays unset.
Everything Sample() {
  Everything e;
  e.i = -123456;
  e.by = 0xAB;
  e.flag = true;
  e.f = 1.5f;
  e.l = -0x123456789ABCLL;
  e.dbl = 0.1;
  e.v = {2.5f, -4};
  e.date = *quor::DateTime::FromParts(2024, 2, 29, 14, 5, 9, quor::DateTime::Kind::Local);
  e.text = "caf\xC3\xA9 \xF0\x9F\x9A\x80";
  e.bools = {true, false, true};
  e.ints = {1, -2, 3};
  e.texts = {"a", std::nullopt, ""};
  e.other = Point{};
  e.other->x = 7;
  e.list = std::vector<std::optional<Point>>{Point{}, std::nullopt};
  e.array = std::vector<std::optional<Point>>{Point{}};
  (*e.list)[0]->x = 8;
  (*e.array)[0]->x = 9;
  return e;
}

struct OneInt : IKeyBasedSerializable {
  void Serialize(KeyBasedSerializer& s) const override { s.AddInt("key", 5); }
  void Deserialize(KeyBasedDeserializer&) override {}
};

TEST(KeyBasedRecordTest, GoldenRecords) {
  // 0x80 is 128 bits: record length, tag, field length and value at 32 bits each. The field's own
  // 0x40 = 64 bits cover its length word and value but not the tag.
  EXPECT_EQ(ToHex(Write(OneInt{}), 64), "80 00 00 00 B7 64 1A B4 40 00 00 00 05 00 00 00");
  // Without fields a record is just its length word, 0x20 = 32 bits.
  EXPECT_EQ(ToHex(Write(Nothing{}), 64), "20 00 00 00");

  const auto empty = FromHex("20 00 00 00");
  Deserializer reader(empty);
  KeyBasedDeserializer d(reader);
  EXPECT_EQ(d.FinalOffset(), 32);
  EXPECT_EQ(d.FieldPosition("key"), -1);
  EXPECT_EQ(d.ReadInt("key", 42), 42);
}

TEST(KeyBasedRecordTest, StringsNullAndEmpty) {
  struct Strings : IKeyBasedSerializable {
    void Serialize(KeyBasedSerializer& s) const override {
      s.AddString("key", std::nullopt);
      s.AddString("value", "");
    }
    void Deserialize(KeyBasedDeserializer&) override {}
  };
  // A none is stored with the count -1 and an empty string with 0. Neither has bytes behind it, so
  // both fields are 64 bits long.
  EXPECT_EQ(ToHex(Write(Strings{}), 64),
            "E0 00 00 00 B7 64 1A B4 40 00 00 00 FF FF FF FF AF 90 7C 6B 40 00 00 00 00 00 00 00");
  const auto bytes = Write(Strings{});
  Deserializer reader(bytes);
  KeyBasedDeserializer d(reader);
  // The fallback is for an absent field. A stored none is found and stays none.
  EXPECT_EQ(d.ReadString("key", "fallback"), std::nullopt);
  EXPECT_EQ(d.ReadString("value", std::nullopt), std::optional<std::string>(""));
  EXPECT_EQ(d.ReadString("missing", "fallback"), std::optional<std::string>("fallback"));
}

TEST(KeyBasedRecordTest, EveryKindRoundTripsInAnyOrder) {
  const Everything in = Sample();
  const Everything out = Read<Everything>(Write(in));
  EXPECT_EQ(out.i, in.i);
  EXPECT_EQ(out.by, in.by);
  EXPECT_EQ(out.flag, in.flag);
  EXPECT_EQ(out.f, in.f);
  EXPECT_EQ(out.l, in.l);
  EXPECT_EQ(out.dbl, in.dbl);
  EXPECT_EQ(out.v, in.v);
  EXPECT_EQ(out.date.Ticks(), in.date.Ticks());
  // The kind is not kept: Local goes in, and the same ticks come back as Unspecified.
  EXPECT_EQ(out.date.GetKind(), quor::DateTime::Kind::Unspecified);
  EXPECT_EQ(out.text, in.text);
  EXPECT_EQ(out.none, std::nullopt);
  EXPECT_EQ(out.bools, in.bools);
  EXPECT_EQ(out.ints, in.ints);
  EXPECT_EQ(out.texts, in.texts);
  ASSERT_TRUE(out.other);
  EXPECT_EQ(out.other->x, 7);
  ASSERT_TRUE(out.list && out.list->size() == 2);
  EXPECT_EQ((*out.list)[0]->x, 8);
  EXPECT_FALSE((*out.list)[1]);
  ASSERT_TRUE(out.array && out.array->size() == 1);
  EXPECT_EQ((*out.array)[0]->x, 9);
}

TEST(KeyBasedRecordTest, MissingFieldsGiveDefaultsAndUnaskedFieldsAreSkipped) {
  const auto bytes = Write(Sample());
  Deserializer reader(bytes);
  KeyBasedDeserializer d(reader);
  // Only one field asked for, far into the record.
  EXPECT_EQ(d.ReadIntArray("ints", 5), (std::vector<int32_t>{1, -2, 3, 0, 0}));
  EXPECT_EQ(d.ReadInt("nope", -7), -7);
  // The second argument is a least length: three stored ints asked for as 5 came back padded with
  // zeros, and an absent array gives just the zeros.
  EXPECT_EQ(d.ReadIntArray("nope", 3), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(d.ReadStringArray("nope", 2), (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));
  EXPECT_TRUE(d.ReadBoolList("nope").empty());
  // Absent lists and arrays of objects come back as none, whereas the absent bool list above is an
  // empty one.
  EXPECT_FALSE(d.ReadList<Point>("nope"));
  EXPECT_FALSE(d.ReadArray<Point>("nope"));
  EXPECT_FALSE(d.ReadOther<Point>("nope"));
  // The end comes from the record's length, not from how far the reads got, so a caller can go on
  // to whatever follows.
  EXPECT_EQ(d.FinalOffset(), static_cast<int32_t>(bytes.size() * 8));
}

TEST(KeyBasedRecordTest, AnObjectWithoutFieldsReadsAsNone) {
  struct Holder : IKeyBasedSerializable {
    void Serialize(KeyBasedSerializer& s) const override {
      // The pointer is not null, yet the object is lost: a group without fields reads back as
      // none. A type whose presence matters must write at least one field.
      Nothing nothing;
      s.AddOther("other", &nothing);
    }
    void Deserialize(KeyBasedDeserializer&) override {}
  };
  const auto bytes = Write(Holder{});
  Deserializer reader(bytes);
  KeyBasedDeserializer d(reader);
  EXPECT_FALSE(d.ReadOther<Point>("other"));
}

TEST(KeyBasedRecordTest, RecordsFollowEachOther) {
  // Each record with one int takes 16 bytes, so the two fill the first 32 of these 64.
  std::vector<uint8_t> bytes(64);
  Serializer writer(bytes);
  KeyBasedSerializer s(writer);
  for (int32_t x : {3, 4}) {
    s.Start();
    s.AddInt("x", x);
    s.Finish();
  }
  Deserializer reader(bytes);
  for (int32_t x : {3, 4}) {
    KeyBasedDeserializer d(reader);
    EXPECT_EQ(d.ReadInt("x", 0), x);
    // The next record starts where this one ends, and the reader has to stand there before the
    // next KeyBasedDeserializer is built.
    reader.Offset = d.FinalOffset();
  }
  // Past the last record there is none, and nothing moves back.
  bytes.resize(32);
  reader.SetBytes(bytes);
  // At bit 240 of 256 two bytes are left, too few for a length word, so the final offset stays at
  // the start.
  reader.Offset = 30 * 8;
  KeyBasedDeserializer end(reader);
  EXPECT_EQ(end.FinalOffset(), 30 * 8);
}

TEST(KeyBasedRecordTest, BitsAtAnyOffset) {
  // Filled with ones, so that a cleared bit and an untouched byte can be told apart.
  std::vector<uint8_t> bytes(6, 0xFF);
  Serializer writer(bytes);
  writer.WriteBits(0b101, 3);
  EXPECT_EQ(bytes[0], 0b101);  // the bits above are cleared
  EXPECT_EQ(bytes[1], 0xFF);
  writer.AddInt(0x12345678);
  // 3 + 32 bits end at bit 35, so byte 4 takes the top three bits of the int, which are 0.
  EXPECT_EQ(bytes[4], 0x12 >> 5);  // a write that spills over replaces the whole next byte
  writer.WriteBits(0b11, 2);
  EXPECT_EQ(writer.Offset, 37);
  // 37 bits round up to 5 bytes.
  EXPECT_EQ(writer.Size(), 5);
  EXPECT_EQ(bytes[5], 0xFF);

  Deserializer reader(bytes);
  EXPECT_EQ(reader.ReadBits(3), 0b101);
  // Peeking leaves the offset alone, so the ReadInt after it gets the same value.
  EXPECT_EQ(reader.PeekInt(), 0x12345678);
  EXPECT_EQ(reader.ReadInt(), 0x12345678);
  EXPECT_EQ(reader.ReadBits(2), 0b11);
  // 11 of the 48 bits are left, too few for an int. The failed read must not move the offset.
  EXPECT_THROW(reader.ReadInt(), SerializationError);
  EXPECT_EQ(reader.Offset, 37);

  std::vector<uint8_t> two(2);
  Serializer thirteen(two);
  thirteen.WriteBits(0xFF, 8);
  thirteen.WriteBits(0x1F, 5);
  EXPECT_EQ(thirteen.Size(), 2);
}

TEST(KeyBasedRecordTest, WritingPastTheArrayIsAnError) {
  std::vector<uint8_t> bytes(10);
  Serializer writer(bytes);
  KeyBasedSerializer s(writer);
  s.Start();
  // A record with one int needs 16 bytes and there are 10. The error has to come from the Add call
  // itself, before Finish.
  EXPECT_THROW(s.AddInt("x", 1), SerializationError);
  Serializer none;
  EXPECT_THROW(none.AddByte(1), SerializationError);
}

TEST(KeyBasedRecordTest, AWrongLengthIsLoggedAndTheValueStillRead) {
  // An int field whose length word says 72 instead of 64 (a byte of padding follows).
  const auto bytes = FromHex("88 00 00 00 B7 64 1A B4 48 00 00 00 05 00 00 00 00");
  // The capture has to exist before the read that logs.
  quor::testing::LogCapture log;
  Deserializer reader(bytes);
  KeyBasedDeserializer d(reader);
  EXPECT_EQ(d.ReadInt("key", 0), 5);
  EXPECT_TRUE(log.Contains("KeyBasedDeserializer.ReadInt with incorrect length"));
}

// Every cut of a valid record either reads (a cut under four bytes is no record) or fails
// with SerializationError, never outside the bytes.
TEST(KeyBasedRecordTest, TruncatedRecordsFailCleanly) {
  const auto whole = Write(Sample());
  // From n = 4 on, the length word is whole and promises more bytes than the cut holds. Below that
  // there is no length to go by, and Read returns an object made of defaults. An exception of
  // another type would escape the catch and fail the test.
  for (size_t n = 0; n < whole.size(); ++n) {
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + n);
    try {
      Read<Everything>(cut);
      EXPECT_LT(n, 4u) << n;
    } catch (const SerializationError&) {
      EXPECT_GE(n, 4u) << n;
    }
  }
}

TEST(KeyBasedRecordTest, HostileLengthsAreErrors) {
  struct Case {
    const char* what;
    const char* hex;
  };
  // In "field past its record" the bytes are there, 20 of them, but the record claims 128 bits: a
  // field of 96 bits whose length word starts at bit 64 would end at 160.
  const Case cases[] = {
      {"record longer than the bytes", "90 00 00 00 B7 64 1A B4 40 00 00 00 05 00 00 00"},
      {"record shorter than its length word", "10 00 00 00"},
      {"negative record length", "00 00 00 80"},
      {"field length zero", "80 00 00 00 B7 64 1A B4 00 00 00 00 05 00 00 00"},
      {"negative field length", "80 00 00 00 B7 64 1A B4 C0 FF FF FF 05 00 00 00"},
      {"field past its record", "80 00 00 00 B7 64 1A B4 60 00 00 00 05 00 00 00 00 00 00 00"},
      {"field cut by its record", "50 00 00 00 B7 64 1A B4 40 00 00 00 05 00 00 00"},
      {"one tag twice", "E0 00 00 00 B7 64 1A B4 40 00 00 00 05 00 00 00 B7 64 1A B4 40 00 00 00 06 00 00 00"},
  };
  for (const auto& c : cases) {
    const auto bytes = FromHex(c.hex);
    Deserializer reader(bytes);
    // The braces matter: with parentheses this statement would declare a variable named reader.
    // The constructor itself must throw, so a badly laid out record never gets as far as a field
    // read.
    EXPECT_THROW(KeyBasedDeserializer{reader}, SerializationError) << c.what;
  }
}

TEST(KeyBasedRecordTest, HostileCountsAreErrors) {
  struct Case {
    const char* what;
    const char* hex;
  };
  // One field "key" of 64 bits: a count with no room behind it.
  const auto count = FromHex("80 00 00 00 B7 64 1A B4 40 00 00 00 FF FF FF 7F");
  Deserializer reader(count);
  KeyBasedDeserializer d(reader);
  EXPECT_THROW(d.ReadIntArray("key", 0), SerializationError);
  EXPECT_THROW(d.ReadBoolList("key"), SerializationError);
  EXPECT_THROW(d.ReadStringArray("key", 0), SerializationError);
  EXPECT_THROW(d.ReadList<Point>("key"), SerializationError);
  EXPECT_THROW(d.ReadString("key", std::nullopt), SerializationError);

  // A list of one element whose group claims more than the list field holds.
  const auto list = FromHex("A0 00 00 00 B7 64 1A B4 60 00 00 00 01 00 00 00 60 00 00 00");
  Deserializer listReader(list);
  KeyBasedDeserializer ld(listReader);
  EXPECT_THROW(ld.ReadList<Point>("key"), SerializationError);

  // Ticks that are no date.
  const auto date = FromHex("A0 00 00 00 B7 64 1A B4 60 00 00 00 FF FF FF FF FF FF FF FF");
  Deserializer dateReader(date);
  KeyBasedDeserializer dd(dateReader);
  EXPECT_THROW(dd.ReadDateTime("key", {}), SerializationError);
}

}  // namespace
}  // namespace record_testing
