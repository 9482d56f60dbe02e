/*
 * Pins down how numbers turn into text and back under two cultures, the invariant one and one with
 * comma and point swapped. Tables pair each value with the exact text expected, so rounding, the
 * switch to scientific form and grouping are all held to the character. Parsing has to accept both
 * styles without being told which one is in use. The last test changes the current culture, which
 * is shared state, and sets it back to the invariant one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/app/RunState.h"
#include "platform/text/Culture.h"

namespace quor::testing {
namespace {

Culture Comma() {
  Culture c;
  c.DecimalSeparator = ",";
  c.GroupSeparator = ".";
  return c;
}

struct FormatCase {
  double value;
  int digits;
  const char* invariant;
  const char* comma;
};

// The exponent is judged after rounding to the given digits. With 7 digits, 9999999 stays plain
// and 10000000 does not; 99999995 rounds up to 1E+08. On the small side 0.0001 stays plain and
// 0.00001 becomes 1E-05.
TEST(CultureTest, GeneralFormatSwitchesToScientificAtThePrecision) {
  const FormatCase cases[] = {
      {12345.677734375, 7, "12345.68", "12345,68"},  // 12345.678f as stored
      {0, 7, "0", "0"},
      {-1.5, 7, "-1.5", "-1,5"},
      {9999999, 7, "9999999", "9999999"},
      {10000000, 7, "1E+07", "1E+07"},
      {12345678, 7, "1.234568E+07", "1,234568E+07"},
      {99999995, 7, "1E+08", "1E+08"},  // the carry moves the exponent
      {0.0001, 7, "0.0001", "0,0001"},
      {0.00001, 7, "1E-05", "1E-05"},
      {1.100000023841858, 7, "1.1", "1,1"},  // 1.1f
      {1e7, 4, "1E+07", "1E+07"},
      {12345, 4, "1.235E+04", "1,235E+04"},
      {0.125, 2, "0.13", "0,13"},  // halves away from zero
      {3e38, 7, "3E+38", "3E+38"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Culture::Invariant().FormatGeneral(c.value, c.digits), c.invariant) << c.value;
    EXPECT_EQ(Comma().FormatGeneral(c.value, c.digits), c.comma) << c.value;
  }
  EXPECT_EQ(Culture::Invariant().FormatGeneral(INFINITY, 7), "Infinity");
  EXPECT_EQ(Culture::Invariant().FormatGeneral(-INFINITY, 7), "-Infinity");
  EXPECT_EQ(Culture::Invariant().FormatGeneral(NAN, 7), "NaN");
}

TEST(CultureTest, DecimalsAndGroupedFormats) {
  struct Case {
    double value;
    const char* decimals;
    const char* grouped;
    const char* commaGrouped;
  };
  // Decimals are rounded to two places and lose trailing zeros, so 999.996 gives 1000 and 0.004
  // gives 0. Grouped text is rounded to a whole number first, halves away from zero: -1234567.5
  // becomes -1,234,568.
  const Case cases[] = {
      {999, "999", "999", "999"},
      {2.5, "2.5", "3", "3"},
      {1234.4, "1234.4", "1,234", "1.234"},
      {0.125, "0.13", "0", "0"},
      {0.004, "0", "0", "0"},
      {999.996, "1000", "1,000", "1.000"},
      {1e6, "1000000", "1,000,000", "1.000.000"},
      {-1234567.5, "-1234567.5", "-1,234,568", "-1.234.568"},
      {1e20, "100000000000000000000", "100,000,000,000,000,000,000", "100.000.000.000.000.000.000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Culture::Invariant().FormatDecimals(c.value, 2), c.decimals) << c.value;
    EXPECT_EQ(Culture::Invariant().FormatGrouped(c.value), c.grouped) << c.value;
    EXPECT_EQ(Comma().FormatGrouped(c.value), c.commaGrouped) << c.value;
  }
  EXPECT_EQ(Comma().FormatDecimals(2.5, 2), "2,5");
}

TEST(CultureTest, ParsesEitherDecimalSeparator) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // With both separators present the last one is the decimal: 1,234.5 and 1.234,5 are the same
  // number. A separator that repeats alone is grouping, as in 1.234.567. Text left over, an
  // exponent without digits and a value too large for a double give nothing.
  const Case cases[] = {
      {"12345.68", 12345.68},
      {"12345,68", 12345.68},
      {" -1.5 ", -1.5},
      {"+2", 2},
      {"1.234568E+07", 12345680},
      {"1,234568E+07", 12345680},
      {"1E-05", 1e-5},
      {"1e5", 1e5},
      {"1,234.5", 1234.5},
      {"1.234,5", 1234.5},
      {"1.234.567", 1234567},
      {"1,234,567", 1234567},
      {".5", 0.5},
      {"5.", 5},
      {"Infinity", INFINITY},
      {"", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1E", std::nullopt},
      {"1E+", std::nullopt},
      {"12x", std::nullopt},
      {"1,2,3.4.5", std::nullopt},
      {"0x10", std::nullopt},
      {"1e999", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto got = Culture::ParseTolerant(c.text);
    // Stops here on a mismatch, so the value below is not read from an empty optional.
    ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
    if (c.value) {
      EXPECT_DOUBLE_EQ(*got, *c.value) << c.text;
    }
  }
  // NaN equals nothing, itself included, so it can't stand in the table.
  EXPECT_TRUE(std::isnan(*Culture::ParseTolerant("NaN")));
}

TEST(CultureTest, CurrentIsInvariantUntilSet) {
  RunState run;
  EXPECT_EQ(Culture::Current().DecimalSeparator, ".");
  Culture::SetCurrent(Comma());
  EXPECT_EQ(Culture::Current().FormatDecimals(2.5, 2), "2,5");
  Culture::SetCurrent(Culture::Invariant());
  EXPECT_EQ(Culture::Current().GroupSeparator, ",");
}

}  // namespace
}  // namespace quor::testing
