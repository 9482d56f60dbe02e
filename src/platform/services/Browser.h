#pragma once

#include <string>
#include <vector>

namespace quor {

// The stand-in for the platform's browser and application store: opens a web address.
// Only http and https addresses of printable characters are opened; the address goes to
// the desktop's opener ("xdg-open") as one argument of its own, never through a shell.
// Headless runs open nothing. Knobs in "services/browser.json": "fail" (true: every open
// fails, for the error paths).
class Browser {
 public:
  // False (logged as an error) when the address is refused or could not be handed over.
  static bool OpenUrl(const std::string& url);
  // Whether an address may be opened at all.
  static bool Acceptable(const std::string& url);
  // The addresses asked for in this run, accepted or not, in order.
  static const std::vector<std::string>& Opened();
};

}  // namespace quor
