#pragma once

#include <functional>
#include <string>
#include <string_view>

class Platform;

// What Game asks of the subsystems built after it: achievements and their toasts,
// the leaderboard, the position server, the GUI views it plays and waits for, the arrival
// of tickets, the tutorials and the selfie spots. Each owner installs its part; until then a
// call does nothing (no event is sent, nothing is shown and nothing waits), and no success is
// reported for it.
class GameLinks {
 public:
  // AchievementManager: "Combo6" ... "Combo360", "SkipOver", "BounceAndLand", "WinGame".
  static std::function<void(std::string_view achievement)> Achieve;
  // AchievementMessage.ShowSkipOver and ShowPlatforms.
  static std::function<void()> ShowSkipOver;
  static std::function<void(int platforms)> ShowPlatforms;
  // Leaderboard.PostComboScore.
  static std::function<void(int combo)> PostComboScore;
  // PositionServer.SendPosition and UpdateFriends.
  static std::function<void()> SendPosition;
  static std::function<void()> UpdateFriends;

  // The combo counter's sequences ("Count", "HighScoreCount", "AchievementCount") and the
  // credit counter's count.
  static std::function<void(std::string_view sequence)> PlayComboSequence;
  static std::function<void(int amount)> CountCredits;
  // A registry view by name ("Fade", "Intro"): show or hide it animated, and whether it is
  // still playing its sequence.
  static std::function<void(std::string_view view, bool show)> ShowViewAnimated;
  static std::function<bool(std::string_view view)> ViewPlaying;

  // Arrival.OnLand, and the frame step of a paid ship (Game.OnFrame's arrival step).
  static std::function<void(Platform* platform)> ArrivalOnLand;
  static std::function<void()> ArrivalFrame;
  // The ticket hint at a landing (Game.DoTicketTutorial).
  static std::function<void()> TicketTutorial;
  // The start tutorial of the device kind, on platform 1 of the first loop.
  static std::function<void()> StartTutorial;
  // SelfieTrigger.Reset on every selfie spot of the loaded scenes.
  static std::function<void()> ResetSelfieSpots;

  // Empties every link (tests).
  static void Clear();
};
