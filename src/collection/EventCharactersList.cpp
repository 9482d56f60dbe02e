/*
 * Picks the character that a dated event should bring next. The event list is loaded on first use,
 * cleared of windows with impossible days, and then held in the run state until Reload. Each
 * request walks the events in their authored order and asks Characters which of an open event's
 * characters are still missing.
 */
#include "collection/EventCharactersList.h"

#include <algorithm>
#include <memory>

#include "collection/Characters.h"
#include "platform/app/Log.h"
#include "platform/app/Random.h"
#include "platform/storage/Resources.h"
#include "platform/app/RunState.h"

namespace {

struct Loaded {
  std::shared_ptr<EventCharactersList> list;
};

std::shared_ptr<EventCharactersList>& Held() { return quor::RunState::Get<Loaded>().list; }

// The window's dates are built for whichever year it is: a day must exist in every year.
bool DayOfEveryYear(int32_t month, int32_t day) {
  static constexpr int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes the table. February has 28 days here, so 29/2 is
  // refused even in a leap year.
  return month >= 1 && month <= 12 && day >= 1 && day <= days[month - 1];
}

std::string DateText(int32_t month, int32_t day) { return std::to_string(day) + "/" + std::to_string(month); }

void DropImpossibleWindows(EventCharactersList& events) {
  std::vector<EventCharacter> kept;
  for (size_t i = 0; i < events.list.size(); ++i) {
    const EventCharacter& e = events.list[i];
    if (DayOfEveryYear(e.fromMonth, e.fromDay) && DayOfEveryYear(e.toMonth, e.toDay)) {
      kept.push_back(e);
      continue;
    }
    quor::Log::Error("The character event " + std::to_string(i) + " (" + DateText(e.fromMonth, e.fromDay) + " to " +
                     DateText(e.toMonth, e.toDay) + ") names a day that not every year has; it is skipped");
  }
  events.list = std::move(kept);
}

}  // namespace

EventCharactersList& EventCharactersList::Inst() {
  auto& held = Held();
  if (!held) {
    held = quor::Resources::Load<EventCharactersList>("EventCharactersList");
    if (!held) {
      quor::Log::Error("The character events could not be loaded; no event is open");
      held = std::make_shared<EventCharactersList>();
    }
    // Done once per load on the held list itself, so the other methods never see a dropped window.
    DropImpossibleWindows(*held);
  }
  return *held;
}

std::optional<std::string> EventCharactersList::GetPendingEventCharacter(std::string& arrivalShip) {
  return GetPendingEventCharacter(arrivalShip, quor::DateTime::Now());
}

std::optional<std::string> EventCharactersList::GetPendingEventCharacter(std::string& arrivalShip,
                                                                         const quor::DateTime& now) {
  arrivalShip.clear();
  for (const auto& event : Inst().list) {
    // The empty test also keeps a count of zero from reaching the remainder below.
    if (!event.IsOpen(now) || event.characters.empty()) continue;
    const int count = static_cast<int>(event.characters.size());
    const int start = quor::Random::Range(0, count);
    for (int i = 0; i < count; ++i) {
      // Walks the whole list once from a random start: with three characters and a start of 2 the
      // order is 2, 0, 1. An owned one is passed over, so a character still missing is always
      // found if the event has one.
      const std::string& id = event.characters[(start + i) % count];
      if (Characters::IsOwned(id)) continue;
      arrivalShip = event.arrivalShip;
      return id;
    }
  }
  return std::nullopt;
}

// Looks at neither the date nor ownership: a character of a closed event counts too.
bool EventCharactersList::Contains(const std::string& id) {
  for (const auto& event : Inst().list) {
    if (std::find(event.characters.begin(), event.characters.end(), id) != event.characters.end()) return true;
  }
  return false;
}

void EventCharactersList::Reload() {
  Held().reset();
  quor::Resources::Forget<EventCharactersList>("EventCharactersList");
}
