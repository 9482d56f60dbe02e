/*
 * Defines the static slots, one shared set for the whole program.
 */
#include "flight/LanderLinks.h"

Slot<quor::Object*(std::string_view)> LanderLinks::FindView;
Slot<std::vector<quor::Object*>()> LanderLinks::VisibleViews;
Slot<bool()> LanderLinks::PlatformMenuOpen;
Slot<bool()> LanderLinks::TouchRestricted;
