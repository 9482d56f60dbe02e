#pragma once

#include <functional>

// What the platform menu asks of the Facebook account, built after it. Until its owner
// installs it there is no Facebook manager, and the menu offers no Facebook button.
class MenuLinks {
 public:
  // Whether there is a Facebook manager.
  static std::function<bool()> FacebookPresent;

  // Empties every link (tests).
  static void Clear();
};
