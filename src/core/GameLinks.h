#pragma once

#include <string>
#include <string_view>

#include "core/Slot.h"

class Platform;

// What Game asks of the subsystems built after it: achievements and their toasts,
// the leaderboard, the position server and the GUI views it plays and waits for: slots (see
// core/Slot.h). Until its owner answers, a call does nothing (no event is sent, nothing is
// shown and nothing waits).
class GameLinks {
 public:
  // PositionServer.SendPosition and UpdateFriends.
  static Slot<void()> SendPosition;
  static Slot<void()> UpdateFriends;

  // A registry view by name ("Fade", "Intro"): show or hide it animated, and whether it is
  // still playing its sequence.
  static Slot<void(std::string_view view, bool show)> ShowViewAnimated;
  static Slot<bool(std::string_view view)> ViewPlaying;
};
