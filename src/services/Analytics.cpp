/*
 * Turns moments of the game into named events with parameters and passes them to the analytics
 * service; landings go through ShouldLogLand first.
 */
#include "services/Analytics.h"

#include "core/GameVars.h"
#include "platform/services/AnalyticsService.h"

namespace {

using Parameters = quor::AnalyticsService::Parameters;

void Send(const std::string& name, const Parameters& parameters) { quor::analytics::CustomEvent(name, &parameters); }

}  // namespace

bool Analytics::ShouldLogLand(int n) {
  // 70 passes as a ten and 75 does not; 250 passes as a fifty and 260 does not; 2000 passes and
  // 1500 does not, unless it is the last platform.
  return n < 50 || (n < 100 && n % 10 == 0) || (n < 500 && n % 50 == 0) || (n < 1000 && n % 100 == 0) || n % 1000 == 0 ||
         n == GameVars::LastPlatform;
}

void Analytics::LogLandPlatform(int platform, int tries) {
  if (!ShouldLogLand(platform)) return;
  Send("land", {{"platform", "platform" + std::to_string(platform)}, {"tries", tries}});
}

void Analytics::LogCharacterLoad(const std::string& character) { Send("characterLoad", {{"character", character}}); }

// The integer division drops the last digit: 37 is sent as "combo30" and 7 as "combo0".
void Analytics::LogCombo(int combo) { Send("combo", {{"combo", "combo" + std::to_string(combo / 10 * 10)}}); }

void Analytics::LogLaunch(const std::string& type) { Send("ticket.launch", {{"type", type}}); }

void Analytics::LogNotification(const std::string& message) { Send("notification", {{"message", message}}); }

void Analytics::LogEvent(const std::string& name) { quor::analytics::CustomEvent(name, nullptr); }
