/*
 * Two value types hold time as 100 ns ticks: a span and a calendar date. Spans made from doubles
 * go through TimeSpan::FromSeconds, and adding or subtracting a span goes through DateTime::Add.
 * The kind is a label kept beside the ticks; ToLocalTime and ToUniversalTime are the operations
 * that shift the ticks by a zone offset.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quor {

// A span of time in 100 ns ticks.
struct TimeSpan {
  int64_t ticks = 0;

  static constexpr int64_t TicksPerSecond = 10'000'000;
  // Rounds to the nearest tick. NaN gives zero, and a value out of range gives the nearest limit
  // of int64_t.
  static TimeSpan FromSeconds(double s);
  static TimeSpan FromMinutes(double m) { return FromSeconds(m * 60.0); }
  static TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
  static TimeSpan FromDays(double d) { return FromSeconds(d * 86400.0); }
  double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
  double TotalMinutes() const { return TotalSeconds() / 60.0; }
  double TotalHours() const { return TotalSeconds() / 3600.0; }
  double TotalDays() const { return TotalSeconds() / 86400.0; }
  // Defaulting this also supplies ==, so spans compare by their ticks in every way.
  auto operator<=>(const TimeSpan&) const = default;
  TimeSpan operator-() const { return {-ticks}; }
};

// A calendar date and time of day, in ticks since 0001-01-01 00:00:00, marked local or UTC.
// Arithmetic saturates at MinValue and MaxValue instead of overflowing.
class DateTime {
 public:
  enum class Kind { Unspecified, Local, Utc };

  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999LL;  // 9999-12-31 23:59:59.9999999

  constexpr DateTime() = default;
  // Stores the ticks as given, without the clamping that Add applies.
  constexpr DateTime(int64_t ticks, Kind kind) : ticks_(ticks), kind_(kind) {}
  // Out-of-range parts give nothing.
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                           Kind kind = Kind::Unspecified);

  static DateTime MinValue() { return {0, Kind::Unspecified}; }
  static DateTime MaxValue() { return {MaxTicks, Kind::Unspecified}; }
  static DateTime Now();
  static DateTime UtcNow();
  // Tests set the clock; nothing restores the real clock.
  static void SetClockForTesting(std::optional<DateTime> utcNow);

  int64_t Ticks() const { return ticks_; }
  Kind GetKind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;

  // The result keeps this date's kind.
  DateTime Add(TimeSpan span) const;
  DateTime AddSeconds(double s) const { return Add(TimeSpan::FromSeconds(s)); }
  DateTime AddMinutes(double m) const { return Add(TimeSpan::FromMinutes(m)); }
  DateTime AddDays(double d) const { return Add(TimeSpan::FromDays(d)); }
  // Subtracts raw ticks and ignores the kinds, so both dates must be of one kind for the result to
  // be the elapsed time.
  TimeSpan operator-(const DateTime& other) const;
  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const { return Add(-span); }
  // The comparisons, equality included, look at the ticks alone: 12:00 local equals 12:00 UTC of
  // the same date.
  bool operator<(const DateTime& o) const { return ticks_ < o.ticks_; }
  bool operator>(const DateTime& o) const { return ticks_ > o.ticks_; }
  bool operator<=(const DateTime& o) const { return ticks_ <= o.ticks_; }
  bool operator>=(const DateTime& o) const { return ticks_ >= o.ticks_; }
  bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
  bool operator!=(const DateTime& o) const { return ticks_ != o.ticks_; }

  DateTime ToLocalTime() const;
  DateTime ToUniversalTime() const;

  // "MM/dd/yyyy HH:mm:ss", the invariant form the save document stores.
  std::string ToInvariantString() const;
  // The text carries no kind, so the caller's is attached unchecked. Text that does not match the
  // form, or names an impossible date, gives nothing.
  static std::optional<DateTime> ParseInvariant(std::string_view text, Kind kind = Kind::Local);

 private:
  int64_t ticks_ = 0;
  Kind kind_ = Kind::Unspecified;
};

}  // namespace quor
