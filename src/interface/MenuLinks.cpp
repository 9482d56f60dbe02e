#include "interface/MenuLinks.h"

std::function<std::optional<MenuLinks::Counts>()> MenuLinks::Selfies;
std::function<std::optional<MenuLinks::Counts>()> MenuLinks::Achievements;
std::function<void()> MenuLinks::ShowAchievements;
std::function<std::optional<bool>()> MenuLinks::PlayGamesSignedIn;
std::function<quor::Routine()> MenuLinks::LoginAndLoad;
std::function<void()> MenuLinks::ShowLeaderboard;
std::function<bool()> MenuLinks::FacebookPresent;
std::function<bool()> MenuLinks::ArrivalButtonShown;

void MenuLinks::Clear() {
  Selfies = {};
  Achievements = {};
  ShowAchievements = {};
  PlayGamesSignedIn = {};
  LoginAndLoad = {};
  ShowLeaderboard = {};
  FacebookPresent = {};
  ArrivalButtonShown = {};
}
