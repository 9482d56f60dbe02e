#pragma once

#include <string>

// The game's own analytics events, sent to the engine's analytics service. Nothing here
// keeps state or reports a failure.
class Analytics {
 public:
  // "land" with "platform" ("platform" + number) and "tries", for the platforms that pass
  // the thinning rule (ShouldLogLand).
  static void LogLandPlatform(int platform, int tries);
  static void LogCharacterLoad(const std::string& character);
  // "combo" with "combo" + the combo rounded down to a multiple of 10.
  static void LogCombo(int combo);
  // "ticket.launch" with "type": "insta" or "standard".
  static void LogLaunch(const std::string& type);
  static void LogNotification(const std::string& message);
  // The named event without parameters.
  static void LogEvent(const std::string& name);

  // Every platform below 50, then fewer and fewer: tens below 100, fifties below 500,
  // hundreds below 1000, thousands, and the last platform.
  static bool ShouldLogLand(int platform);
};
