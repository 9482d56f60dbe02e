#include "core/GameLinks.h"

std::function<void(int, int)> GameLinks::LogLandPlatform;
std::function<void(int)> GameLinks::LogCombo;
std::function<void(const std::string&)> GameLinks::LogCharacterLoad;
std::function<void(const std::string&)> GameLinks::LogEvent;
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
  LogLandPlatform = {};
  LogCombo = {};
  LogCharacterLoad = {};
  LogEvent = {};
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
