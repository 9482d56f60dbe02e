/*
 * Converts between 100 ns tick counts, calendar dates, local or UTC time and text. A date passes
 * through a day number counted from 1970-01-01: FromParts builds ticks from it with DaysFromCivil,
 * and Year, Month and Day go back through CivilFromDays. ToLocalTime and ToUniversalTime take the
 * zone offset from the C library. UtcNow, and Now through it, uses the test clock when one is set.
 */
#include "platform/app/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace quor {
namespace {

constexpr int64_t TicksPerDay = 86400LL * TimeSpan::TicksPerSecond;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t UnixEpochDays = 719162;

std::optional<DateTime> clockOverride;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts January and February to the year before, so that a leap day comes last in its year.
  // 1970-01-01 becomes year 1969 with era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 +
  // 135080 - 719468 is 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp counts months from March, so 10 and 11 are January and February, which belong to the
  // following calendar year; hence the extra year added below.
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

int64_t Clamp(int64_t ticks) { return ticks < 0 ? 0 : ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks; }

// Seconds east of UTC for the local zone at a given UTC instant.
int64_t LocalOffsetSeconds(int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  // A failed lookup counts as an offset of zero, the same as UTC.
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

int64_t UnixSecondsOf(int64_t ticks) { return ticks / TimeSpan::TicksPerSecond - UnixEpochDays * 86400LL; }

}  // namespace

TimeSpan TimeSpan::FromSeconds(double s) {
  const double t = s * static_cast<double>(TicksPerSecond);
  // Only NaN differs from itself; it becomes zero. The range checks must precede llround, which
  // has no defined result for a value that does not fit. They include equality because the largest
  // int64_t rounds up to 2^63 as a double.
  if (!(t == t)) return {0};
  if (t >= static_cast<double>(std::numeric_limits<int64_t>::max())) return {std::numeric_limits<int64_t>::max()};
  if (t <= static_cast<double>(std::numeric_limits<int64_t>::min())) return {std::numeric_limits<int64_t>::min()};
  return {static_cast<int64_t>(std::llround(t))};
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, Kind kind) {
  // The month is checked before DaysInMonth runs, since that function uses it as a table index. A
  // leap second (60) is refused.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + UnixEpochDays;
  const int64_t ticks = days * TicksPerDay + (hour * 3600LL + minute * 60LL + second) * TimeSpan::TicksPerSecond;
  return DateTime(ticks, kind);
}

DateTime DateTime::UtcNow() {
  // The ticks of the set clock are taken as UTC, whatever kind it carries.
  if (clockOverride) return {clockOverride->ticks_, Kind::Utc};
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const int64_t unixTicks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
  return {Clamp(unixTicks + UnixEpochDays * TicksPerDay), Kind::Utc};
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

void DateTime::SetClockForTesting(std::optional<DateTime> utcNow) { clockOverride = utcNow; }

int DateTime::Year() const {
  int y, m, d;
  CivilFromDays(ticks_ / TicksPerDay - UnixEpochDays, y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  CivilFromDays(ticks_ / TicksPerDay - UnixEpochDays, y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  CivilFromDays(ticks_ / TicksPerDay - UnixEpochDays, y, m, d);
  return d;
}
int DateTime::Hour() const { return static_cast<int>((ticks_ % TicksPerDay) / (3600LL * TimeSpan::TicksPerSecond)); }
int DateTime::Minute() const { return static_cast<int>((ticks_ / (60LL * TimeSpan::TicksPerSecond)) % 60); }
int DateTime::Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }

DateTime DateTime::Add(TimeSpan span) const {
  int64_t sum;
  // A sum can overflow only in the direction of the span, so the span's sign tells which limit
  // applies.
  if (__builtin_add_overflow(ticks_, span.ticks, &sum)) sum = span.ticks > 0 ? MaxTicks : 0;
  return {Clamp(sum), kind_};
}

TimeSpan DateTime::operator-(const DateTime& other) const { return {ticks_ - other.ticks_}; }

DateTime DateTime::ToLocalTime() const {
  // An unspecified kind is treated as UTC here, but as local in ToUniversalTime.
  if (kind_ == Kind::Local) return *this;
  const int64_t offset = LocalOffsetSeconds(UnixSecondsOf(ticks_));
  return {Add(TimeSpan{offset * TimeSpan::TicksPerSecond}).ticks_, Kind::Local};
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == Kind::Utc) return *this;
  // The offset that applies at the local instant: look it up near it and correct once.
  int64_t offset = LocalOffsetSeconds(UnixSecondsOf(ticks_));
  // In a zone two hours east, local 12:00 is first looked up as 12:00 UTC, then with that offset
  // taken off as 10:00 UTC, the real instant. The two lookups differ only near a change of offset.
  offset = LocalOffsetSeconds(UnixSecondsOf(ticks_) - offset);
  return {Add(TimeSpan{-offset * TimeSpan::TicksPerSecond}).ticks_, Kind::Utc};
}

// Fractions of a second and the kind are not written, so they do not survive a round trip through
// ParseInvariant.
std::string DateTime::ToInvariantString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", Month(), Day(), Year(), Hour(), Minute(), Second());
  return buf;
}

std::optional<DateTime> DateTime::ParseInvariant(std::string_view text, Kind kind) {
  int month, day, year, hour, minute, second;
  char tail;
  const std::string s(text);
  // tail catches text after the seconds: it would make the count 7, and the parse fails. Ranges
  // are left to FromParts, so 02/30/2024 with a valid time matches here and is refused there.
  if (std::sscanf(s.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &month, &day, &year, &hour, &minute, &second, &tail) != 6) {
    return std::nullopt;
  }
  return FromParts(year, month, day, hour, minute, second, kind);
}

}  // namespace quor
