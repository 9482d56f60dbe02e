#include "core/GameLinks.h"

std::function<void(std::string_view)> GameLinks::Achieve;
std::function<void()> GameLinks::ShowSkipOver;
std::function<void(int)> GameLinks::ShowPlatforms;
std::function<void(int)> GameLinks::PostComboScore;
std::function<void()> GameLinks::SendPosition;
std::function<void()> GameLinks::UpdateFriends;
std::function<void(std::string_view)> GameLinks::PlayComboSequence;
std::function<void(int)> GameLinks::CountCredits;
std::function<void(std::string_view, bool)> GameLinks::ShowViewAnimated;
std::function<bool(std::string_view)> GameLinks::ViewPlaying;
std::function<void(Platform*)> GameLinks::ArrivalOnLand;
std::function<void()> GameLinks::ArrivalFrame;
std::function<void()> GameLinks::TicketTutorial;
std::function<void()> GameLinks::StartTutorial;
std::function<void()> GameLinks::ResetSelfieSpots;

void GameLinks::Clear() {
  Achieve = {};
  ShowSkipOver = {};
  ShowPlatforms = {};
  PostComboScore = {};
  SendPosition = {};
  UpdateFriends = {};
  PlayComboSequence = {};
  CountCredits = {};
  ShowViewAnimated = {};
  ViewPlaying = {};
  ArrivalOnLand = {};
  ArrivalFrame = {};
  TicketTutorial = {};
  StartTutorial = {};
  ResetSelfieSpots = {};
}
