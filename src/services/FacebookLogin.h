#pragma once

#include <memory>

#include "platform/routine/Routine.h"

// The sign-in the Facebook button and the landing prompt start on the game: the busy
// overlay while the sign-in and the position server's first requests run, then the friends
// ranking, whether or not the sign-in succeeded. `running` keeps a second tap from starting
// a second sign-in. Every wait in it ends (the sign-in's and the requests' time-outs), so
// the overlay never stays.
class FacebookLogin {
 public:
  static quor::Routine Run(std::shared_ptr<bool> running);
  // Starts Run on the game (on nothing without one).
  static void Start(const std::shared_ptr<bool>& running);
};
