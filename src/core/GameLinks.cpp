#include "core/GameLinks.h"

Slot<void(std::string_view)> GameLinks::Achieve;
Slot<void()> GameLinks::ShowSkipOver;
Slot<void(int)> GameLinks::ShowPlatforms;
Slot<void(int)> GameLinks::PostComboScore;
Slot<void()> GameLinks::SendPosition;
Slot<void()> GameLinks::UpdateFriends;
Slot<void(std::string_view)> GameLinks::PlayComboSequence;
Slot<void(int)> GameLinks::CountCredits;
Slot<void(std::string_view, bool)> GameLinks::ShowViewAnimated;
Slot<bool(std::string_view)> GameLinks::ViewPlaying;
Slot<void()> GameLinks::TicketTutorial;
Slot<void()> GameLinks::StartTutorial;
