#pragma once

#include <string>
#include <string_view>

#include "core/Slot.h"

class Platform;

// What Game asks of the parts built after it: the GUI views it plays by name and waits for: slots
// (see core/Slot.h). Until their owner answers, a call does nothing (nothing is shown and
// nothing waits).
class GameLinks {
 public:
  // A registry view by name ("Fade", "Intro"): show or hide it animated, and whether it is
  // still playing its sequence.
  static Slot<void(std::string_view view, bool show)> ShowViewAnimated;
  static Slot<bool(std::string_view view)> ViewPlaying;
};
