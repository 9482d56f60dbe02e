#pragma once

#include <string>
#include <string_view>

#include "core/Slot.h"

class Platform;

// What Game asks of the subsystems built after it: the GUI views it plays and waits for,
// the arrival of tickets and the tutorials: slots (see core/Slot.h). Until its owner
// answers, a call does nothing (no event is sent, nothing is shown and nothing waits).
class GameLinks {
 public:
  // A registry view by name ("Fade", "Intro"): show or hide it animated, and whether it is
  // still playing its sequence.
  static Slot<void(std::string_view view, bool show)> ShowViewAnimated;
  static Slot<bool(std::string_view view)> ViewPlaying;

  // The ticket hint at a landing (Game.DoTicketTutorial).
  static Slot<void()> TicketTutorial;
  // The start tutorial of the device kind, on platform 1 of the first loop.
  static Slot<void()> StartTutorial;
};
