#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/Services.h"

namespace quor {

// The stand-in for the engine's analytics service: every event is kept in memory and
// appended as one JSON line to "services/analytics.jsonl". Knobs in "services/analytics.json".
class AnalyticsService {
 public:
  enum class Result { Ok, NotInitialized, AnalyticsDisabled, InvalidData };
  using Parameter = std::variant<std::string, int32_t>;
  using Parameters = std::map<std::string, Parameter>;

  struct Event {
    std::string name;
    std::optional<Parameters> parameters;
  };

  struct Settings {
    // The service refuses every event (as when the player switched analytics off).
    bool disabled = false;
  };

  AnalyticsService();

  Settings settings;

  Result CustomEvent(const std::string& name, const Parameters* parameters);
  const std::vector<Event>& Events() const { return events_; }
  void ClearEvents() { events_.clear(); }

 private:
  std::vector<Event> events_;
  std::ofstream file_;
};

namespace analytics {
// Sends one named event, with or without parameters, to the running engine's service.
// Never fails the caller: a refusal is only its answer.
AnalyticsService::Result CustomEvent(const std::string& name, const AnalyticsService::Parameters* parameters = nullptr);
}  // namespace analytics

}  // namespace quor
