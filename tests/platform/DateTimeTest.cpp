/*
 * Tests calendar dates: their fixed month/day/year text, arithmetic that stops at the first and
 * last date, and conversion between local and universal time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/app/DateTime.h"

namespace quor::testing::dates {

TEST(DateTimeTest, InvariantTextRoundTripsAndRejectsImpossibleDates) {
  struct Case {
    const char* text;
    bool valid;
  };
  // The valid cases are the two ends of the range and a leap day. 2023 has no February 29, hour 24
  // is out of range, and a missing time or anything after it is refused too.
  const Case cases[] = {
      {"01/01/0001 00:00:00", true}, {"12/31/9999 23:59:59", true}, {"02/29/2024 12:30:05", true},
      {"02/29/2023 12:30:05", false}, {"13/01/2020 00:00:00", false}, {"01/01/2020 24:00:00", false},
      {"01/01/2020", false},           {"01/01/2020 00:00:00x", false}, {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = DateTime::ParseInvariant(c.text);
    ASSERT_EQ(parsed.has_value(), c.valid);
    if (c.valid) {
      EXPECT_EQ(parsed->ToInvariantString(), c.text);
    }
  }
}

TEST(DateTimeTest, ArithmeticSaturatesAtTheEndsInsteadOfOverflowing) {
  const DateTime max = DateTime::MaxValue();
  const DateTime min = DateTime::MinValue();
  EXPECT_EQ(max.ToInvariantString(), "12/31/9999 23:59:59");
  EXPECT_EQ(min.ToInvariantString(), "01/01/0001 00:00:00");
  EXPECT_EQ(max.AddDays(14), max);
  EXPECT_EQ(min.AddSeconds(-1), min);
  EXPECT_EQ(max.Add(TimeSpan{INT64_MAX}), max);
  EXPECT_EQ(min.Add(TimeSpan{INT64_MIN}), min);
  const DateTime day = *DateTime::FromParts(2024, 2, 28, 23, 0, 0);
  // From 23:00 on February 28, 90 minutes cross midnight into the leap day of 2024.
  EXPECT_EQ(day.AddMinutes(90).ToInvariantString(), "02/29/2024 00:30:00");
  EXPECT_DOUBLE_EQ((day.AddDays(5) - day).TotalDays(), 5.0);
}

TEST(DateTimeTest, LocalAndUniversalTimeConvertBothWays) {
  const char* old = std::getenv("TZ");
  // Copied, since setenv may invalidate what getenv returned. The pointer still tells later
  // whether TZ was set at all, as unset differs from empty.
  const std::string saved = old ? old : "";
  ::setenv("TZ", "America/New_York", 1);
  ::tzset();
  const DateTime utc = *DateTime::FromParts(2024, 7, 1, 12, 0, 0, DateTime::Kind::Utc);
  const DateTime local = utc.ToLocalTime();
  EXPECT_EQ(local.ToInvariantString(), "07/01/2024 08:00:00");  // daylight saving: UTC-4
  EXPECT_EQ(local.ToUniversalTime(), utc);
  const DateTime winter = *DateTime::FromParts(2024, 1, 15, 12, 0, 0, DateTime::Kind::Utc);
  // Standard time is UTC-5, so noon becomes 07:00, an hour earlier than in July.
  EXPECT_EQ(winter.ToLocalTime().ToInvariantString(), "01/15/2024 07:00:00");
  if (old) ::setenv("TZ", saved.c_str(), 1);
  else ::unsetenv("TZ");
  ::tzset();
}

}  // namespace quor::testing::dates
