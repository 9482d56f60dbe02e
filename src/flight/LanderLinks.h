#pragma once

#include <string_view>
#include <vector>

#include "core/Slot.h"

namespace quor {
class Object;
}

// What the lander asks of parts of the game built after it: the GUI views that may stay up
// at a launch, the arrival's tap, the platform menu and the touch restriction: slots (see
// core/Slot.h). Until their owners answer, no view is up and nothing holds a launch back.
class LanderLinks {
 public:
  // The registry view of that name, and every view of the registry that is visible now.
  static Slot<quor::Object*(std::string_view name)> FindView;
  static Slot<std::vector<quor::Object*>()> VisibleViews;
  // The platform menu's back button is active in the hierarchy; Gui.OnlyTouchView is set
  // and its object active.
  static Slot<bool()> PlatformMenuOpen;
  static Slot<bool()> TouchRestricted;
};
