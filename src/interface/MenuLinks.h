#pragma once

#include <functional>
#include <optional>

#include "platform/routine/Routine.h"

// What the platform menu asks of the services built after it: the selfie store, the
// achievements, the Play Games account with its leaderboard, the Facebook account, and the tap
// marker of an arrived ship.
// Each owner installs its part; until then the service is absent: its button is not
// offered, its click does nothing, and nothing is reported done.
class MenuLinks {
 public:
  struct Counts {
    int Done = 0;
    int Total = 0;
  };

  // Selfies.TakenCount and Total; none without a selfie store.
  static std::function<std::optional<Counts>()> Selfies;
  // AchievementManager.AchievedCount and Total, and its screen; none without the manager.
  static std::function<std::optional<Counts>()> Achievements;
  static std::function<void()> ShowAchievements;
  // GooglePlayManager.LoggedIn; none without the manager. Its sign-in followed by a
  // cloud load, and the combo leaderboard's screen.
  static std::function<std::optional<bool>()> PlayGamesSignedIn;
  static std::function<quor::Routine()> LoginAndLoad;
  static std::function<void()> ShowLeaderboard;
  // Whether there is a Facebook manager.
  static std::function<bool()> FacebookPresent;
  // ArrivalHUDView.Button is active in the hierarchy: the tap marker of an arrived ship is up.
  static std::function<bool()> ArrivalButtonShown;

  // Empties every link (tests).
  static void Clear();
};
