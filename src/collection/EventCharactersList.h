#pragma once

#include <optional>
#include <string>
#include <vector>

#include "collection/EventCharacter.h"

// The dated events, loaded from the resource "EventCharactersList".
class EventCharactersList {
 public:
  std::vector<EventCharacter> list;

  void Fields(quor::FieldVisitor& f) { f("list", list); }

  // The asset, loaded on first use; an empty list (logged) when it cannot be read.
  static EventCharactersList& Inst();
  // The character an arrival brings while an event is open, with the event's ship; nothing
  // (and no ship) when no open event has a character that is not owned yet.
  static std::optional<std::string> GetPendingEventCharacter(std::string& arrivalShip);
  static std::optional<std::string> GetPendingEventCharacter(std::string& arrivalShip, const quor::DateTime& now);
  static bool Contains(const std::string& id);
  static void Reload();
};
