/*
 * Turns a window of months and days into dates around a given moment; one whose end month precedes
 * its start month runs over New Year.
 */
#include "collection/EventCharacter.h"

namespace {

bool Wraps(const EventCharacter& e) { return e.toMonth < e.fromMonth; }

}  // namespace

std::optional<quor::DateTime> EventCharacter::FromDate(const quor::DateTime& now) const {
  // For 20/12 to 5/1, a January moment puts the start in the previous year; from February on, the
  // coming December is meant.
  const int year = Wraps(*this) && now.Month() <= toMonth ? now.Year() - 1 : now.Year();
  return quor::DateTime::FromParts(year, fromMonth, fromDay, 0, 0, 0, quor::DateTime::Kind::Local);
}

std::optional<quor::DateTime> EventCharacter::ToDate(const quor::DateTime& now) const {
  const int year = Wraps(*this) && now.Month() > toMonth ? now.Year() + 1 : now.Year();
  auto day = quor::DateTime::FromParts(year, toMonth, toDay, 0, 0, 0, quor::DateTime::Kind::Local);
  if (!day) return std::nullopt;
  return day->AddDays(1);
}

bool EventCharacter::IsOpen(const quor::DateTime& now) const {
  const auto from = FromDate(now);
  const auto to = ToDate(now);
  return from && to && *from <= now && *to >= now;
}
