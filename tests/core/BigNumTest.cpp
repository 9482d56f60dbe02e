/*
 * Pins down how large numbers are written and compared, and the exact values of the string hashes.
 * A number's text comes from its scale, the largest listed power of a thousand that fits from a
 * million up, followed by the separators of the current culture. The number tests share a fixture
 * that supplies the run state, while the hash tests need none.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/BigNum.h"
#include "core/ExtendString.h"
#include "core/NumberScale.h"
#include "platform/app/RunState.h"
#include "platform/text/Culture.h"

namespace {

class BigNumTest : public ::testing::Test {
 protected:
  // No engine, so no localisation: scale names read as their terms.
  quor::RunState run_;
};

TEST_F(BigNumTest, TextNamesTheScale) {
  struct Case {
    double value;
    const char* longText;
    const char* shortText;
  };
  // From a million up the value is divided by its scale and shown with at most two decimals, so
  // 123456e6 becomes 123.46 billion. Exactly 1 takes the singular name, and the short name has one
  // form. 0.125 rounds away from zero to 0.13. Beyond the last scale the quotient keeps growing:
  // 1e69 over 1e63 reads 1,000,000, and from 1e70 it is written with an exponent and no name.
  const Case cases[] = {
      {999, "999", "999"},
      {2.5, "2.5", "2.5"},
      {0.125, "0.13", "0.13"},
      {1234.4, "1,234", "1,234"},
      {999999, "999,999", "999,999"},
      {1e6, "1 ScaleMillionSingular", "1 ScaleMillionShort"},
      {1.5e6, "1.5 ScaleMillionPlural", "1.5 ScaleMillionShort"},
      {2.345e9, "2.35 ScaleBillionPlural", "2.35 ScaleBillionShort"},
      {123456e6, "123.46 ScaleBillionPlural", "123.46 ScaleBillionShort"},
      {1e63, "1 ScaleVigintillionSingular", "1 ScaleVigintillionShort"},
      {1e69, "1,000,000 ScaleVigintillionPlural", "1,000,000 ScaleVigintillionShort"},
      {1e70, "1E+07", "1E+07"},
      {INFINITY, "Infinity", "Infinity"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BigNum(c.value).ToString(), c.longText) << c.value;
    EXPECT_EQ(BigNum(c.value).ToShortString(), c.shortText) << c.value;
  }
}

TEST_F(BigNumTest, TextFollowsTheCurrentCulture) {
  quor::Culture comma;
  comma.DecimalSeparator = ",";
  comma.GroupSeparator = ".";
  // The culture is set globally and not passed to ToString, so it has to be in place before the
  // first conversion.
  quor::Culture::SetCurrent(comma);
  EXPECT_EQ(BigNum(1234.4).ToString(), "1.234");
  EXPECT_EQ(BigNum(2.5).ToString(), "2,5");
  EXPECT_EQ(BigNum(1.5e6).ToString(), "1,5 ScaleMillionPlural");
  EXPECT_EQ(BigNum(1.2345e70).ToString(), "1,235E+07");
}

TEST_F(BigNumTest, ScaleIndexBounds) {
  // -1 means no scale, and the choice is made on the value before rounding, so 999999.9 still has
  // none. Each scale is a thousand times the one before: index 13 is 10 to the power 6 + 3 * 13 =
  // 45. Anything above 1e63 stays at the last index, 19.
  EXPECT_EQ(BigNum(999999.9).GetScale(), -1);
  EXPECT_EQ(BigNum(1e6).GetScale(), 0);
  EXPECT_EQ(BigNum(1e63).GetScale(), 19);
  EXPECT_EQ(BigNum(1e300).GetScale(), 19);
  ASSERT_EQ(NumberScale::List().size(), 20u);
  EXPECT_EQ(NumberScale::List()[13].Name, "Quattuordecillion");
  EXPECT_EQ(NumberScale::List()[13].Multiple, 1e45);
  EXPECT_EQ(NumberScale::List()[0].PluralNameKey(), "ScaleMillionPlural");
}

TEST_F(BigNumTest, ArithmeticIsTheDouble) {
  const BigNum a = 6, b = 1.5;
  EXPECT_EQ((a + b).Value, 7.5);
  EXPECT_EQ((a - b).Value, 4.5);
  EXPECT_EQ((-a).Value, -6);
  EXPECT_EQ((a * b).Value, 9);
  EXPECT_EQ((a / b).Value, 4);
  // Here ^ raises to a power. It keeps the low precedence C++ gives it, below + and ==, so
  // expressions with it need parentheses.
  EXPECT_EQ((BigNum(2) ^ BigNum(10)).Value, 1024);
  EXPECT_TRUE(b < a && a > b && a <= a && a >= b && a != b && a == BigNum(6.0));
  EXPECT_FALSE(BigNum(NAN) == BigNum(NAN));
  // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4 and -2.5 to -2. Floor goes down, hence -3.
  EXPECT_EQ(BigNum(2.5).Round(), 2);
  EXPECT_EQ(BigNum(3.5).Round(), 4);
  EXPECT_EQ(BigNum(-2.5).Round(), -2);
  EXPECT_EQ(BigNum(-2.5).Floor(), -3);
  EXPECT_EQ(BigNum::Min(a, b).Value, 1.5);
  EXPECT_EQ(BigNum::Max(a, b).Value, 6);
  EXPECT_EQ(BigNum::Zero.Value, 0);
  EXPECT_TRUE(std::isinf(BigNum::Inf.Value));
  EXPECT_TRUE(a.Equals(BigNum(6)));
  EXPECT_EQ(a.GetHashCode(), BigNum(6.0).GetHashCode());
}

TEST(ExtendStringTest, HashGoldenValues) {
  struct Case {
    std::u16string text;
    int32_t hash;
  };
  // Fixed results, so a change to the algorithm fails even if it is consistent with itself. The
  // cast is needed because 0xB41A64B7 is above the largest int32_t.
  const Case cases[] = {
      {u"", 371857150},
      {u"a", 372029373},
      {u"abc", 1099313834},
      {u"key", static_cast<int32_t>(0xB41A64B7)},
      {u"value", 0x6B7C90AF},
      {u"keys", 0x6EB9E896},
      {u"values", 0x46DD83C4},
      // The hash stops at a unit of value 0.
      {std::u16string(u"ab\0cd", 5), ExtendString::MyGetHashCode(u"ab")},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtendString::MyGetHashCode(c.text), c.hash);
  EXPECT_EQ(ExtendString::MyGetHashCode("abc"), 1099313834);
  EXPECT_EQ(ExtendString::GetHashCodeNet46("key"), static_cast<int32_t>(0xB41A64B7));
  // Beyond ASCII the UTF-16 units are hashed, not the UTF-8 bytes.
  EXPECT_EQ(ExtendString::MyGetHashCode("\xC3\xA9"), ExtendString::MyGetHashCode(u"\u00E9"));
}

TEST(ExtendStringTest, OlderHashAndCamelCase) {
  EXPECT_EQ(ExtendString::GetHashCodeNet35(""), 0);
  // Each step multiplies by 31 and adds the next character, starting from 0: "ab" is 97 * 31 + 98
  // = 3105.
  EXPECT_EQ(ExtendString::GetHashCodeNet35("ab"), 'a' * 31 + 'b');
  EXPECT_EQ(ExtendString::GetHashCodeNet35("abc"), ('a' * 31 + 'b') * 31 + 'c');
  EXPECT_EQ(ExtendString::ToCamelCase("land"), "Land");
  EXPECT_EQ(ExtendString::ToCamelCase(""), "");
  // Only the first character is raised, and one without an upper case stays as it is.
  EXPECT_EQ(ExtendString::ToCamelCase("1a"), "1a");
}

}  // namespace
