#pragma once

#include <functional>

// What the platform menu asks of parts built after it: the Facebook account, and the tap
// marker of an arrived ship. Each owner installs its part; until then there is no Facebook
// manager (its button is not offered) and no marker is up.
class MenuLinks {
 public:
  // Whether there is a Facebook manager.
  static std::function<bool()> FacebookPresent;
  // ArrivalHUDView.Button is active in the hierarchy: the tap marker of an arrived ship is up.
  static std::function<bool()> ArrivalButtonShown;

  // Empties every link (tests).
  static void Clear();
};
