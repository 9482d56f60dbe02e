#include "core/GameLinks.h"

Slot<void()> GameLinks::SendPosition;
Slot<void()> GameLinks::UpdateFriends;
Slot<void(std::string_view, bool)> GameLinks::ShowViewAnimated;
Slot<bool(std::string_view)> GameLinks::ViewPlaying;
