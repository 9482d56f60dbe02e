/*
 * Checks a named event, keeps it in memory and appends it as one JSON line to a file opened on
 * first use. The free function finds the hub and passes the event on, answering NotInitialized
 * when there is none.
 */
#include "platform/services/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include "platform/app/DateTime.h"
#include "platform/storage/Files.h"

namespace quor {

AnalyticsService::AnalyticsService() {
  const nlohmann::json s = Services::ReadSettings("analytics");
  settings.disabled = Services::Knob(s, "disabled", settings.disabled);
}

AnalyticsService::Result AnalyticsService::CustomEvent(const std::string& name, const Parameters* parameters) {
  if (settings.disabled) return Result::AnalyticsDisabled;
  if (name.empty()) return Result::InvalidData;
  // Copies the parameters, so the caller's map need not outlive the call. Null is kept as no
  // value, distinct from an empty map.
  events_.push_back({name, parameters ? std::optional<Parameters>(*parameters) : std::nullopt});

  nlohmann::json line = {{"time", DateTime::UtcNow().ToInvariantString()}, {"name", name}};
  if (parameters) {
    nlohmann::json params = nlohmann::json::object();
    for (auto& [key, value] : *parameters) std::visit([&](const auto& v) { params[key] = v; }, value);
    line["parameters"] = params;
  }
  // Append mode keeps lines from earlier runs. After a failed open the file is still closed, so
  // the next event tries again.
  if (!file_.is_open()) {
    Files::CreateDirectories(Services::Folder());
    file_.open(Services::PathOf("analytics.jsonl"), std::ios::app);
  }
  // The sink is the service's own business: a file that cannot be written loses the line, not the event.
  if (file_) file_ << line.dump() << '\n' << std::flush;
  return Result::Ok;
}

namespace analytics {

AnalyticsService::Result CustomEvent(const std::string& name, const AnalyticsService::Parameters* parameters) {
  Services* hub = Services::Find();
  if (!hub) return AnalyticsService::Result::NotInitialized;
  return hub->Analytics().CustomEvent(name, parameters);
}

}  // namespace analytics

}  // namespace quor
