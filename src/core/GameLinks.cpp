/*
 * Defines the static slots, one copy shared by all callers.
 */
#include "core/GameLinks.h"

Slot<void(std::string_view, bool)> GameLinks::ShowViewAnimated;
Slot<bool(std::string_view)> GameLinks::ViewPlaying;
