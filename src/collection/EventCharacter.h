#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/DateTime.h"
#include "platform/scene/Fields.h"

// One yearly date window in which arrivals bring one of its characters on its own ship.
struct EventCharacter {
  int32_t fromMonth = 1;
  int32_t fromDay = 1;
  int32_t toMonth = 1;
  int32_t toDay = 1;
  std::vector<std::string> characters;
  std::string arrivalShip;

  void Fields(quor::FieldVisitor& f) {
    f("fromMonth", fromMonth);
    f("fromDay", fromDay);
    f("toMonth", toMonth);
    f("toDay", toDay);
    f("characters", characters);
    f("arrivalShip", arrivalShip);
  }

  // The window around `now` (local): midnight of its first day to midnight after its last.
  // Nothing when a day does not exist in that year.
  std::optional<quor::DateTime> FromDate(const quor::DateTime& now) const;
  std::optional<quor::DateTime> ToDate(const quor::DateTime& now) const;
  bool IsOpen(const quor::DateTime& now) const;
};
