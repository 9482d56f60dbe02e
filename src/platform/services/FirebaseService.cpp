/*
 * Plays the Firebase services from settings and keeps their state in one JSON file. Remote values
 * pass through three maps: Fetch fills fetched_, Activate copies it to activated_, and GetValue
 * looks there before it tries defaults_. Calls that return a task change the state immediately,
 * while the task itself ends delayFrames later, or never, as its setting says. The constructor
 * loads the saved state and the setters write it back; defaults_ is not saved, so the game has to
 * set its defaults in each run.
 */
#include "platform/services/FirebaseService.h"

#include "platform/app/Log.h"
#include "platform/storage/Files.h"

namespace quor {
namespace {

using firebase::remote_config::ConfigValue;
using firebase::remote_config::FetchFailureReason;
using firebase::remote_config::LastFetchStatus;
using firebase::remote_config::ValueSource;

std::optional<FirebaseService::TaskEnd> TaskEndNamed(const std::string& name) {
  if (name == "completed") return FirebaseService::TaskEnd::Completed;
  if (name == "faulted") return FirebaseService::TaskEnd::Faulted;
  // Both spellings are accepted.
  if (name == "canceled" || name == "cancelled") return FirebaseService::TaskEnd::Canceled;
  if (name == "never") return FirebaseService::TaskEnd::Never;
  return std::nullopt;
}

std::optional<FirebaseService::FetchOutcome> FetchOutcomeNamed(const std::string& name) {
  if (name == "success") return FirebaseService::FetchOutcome::Success;
  if (name == "throttled") return FirebaseService::FetchOutcome::Throttled;
  if (name == "error") return FirebaseService::FetchOutcome::Error;
  if (name == "pending") return FirebaseService::FetchOutcome::Pending;
  return std::nullopt;
}

// Serves several enums: the caller passes the function that turns a name into a value. An absent
// or unknown name leaves the target as it was, and only an unknown one is logged.
template <class T, class F>
void ReadNamed(const nlohmann::json& settings, const char* key, T& into, F named) {
  const std::string name = Services::Knob<std::string>(settings, key, "");
  if (name.empty()) return;
  if (auto value = named(name)) {
    into = *value;
  } else {
    Log::Error(std::string("The Firebase setting \"") + key + "\" has no value \"" + name + "\"; using its default");
  }
}

// A served value's text: strings as they are, anything else in its JSON form.
std::string TextOfJson(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// Flattens one level: {"a":1,"b":"x","c":true} gives "1", "x" and "true", and a nested object
// becomes its JSON text. Anything but an object gives an empty map.
std::map<std::string, std::string> TextMap(const nlohmann::json& object) {
  std::map<std::string, std::string> values;
  if (!object.is_object()) return values;
  for (auto& [key, value] : object.items()) values[key] = TextOfJson(value);
  return values;
}

}  // namespace

FirebaseService::FirebaseService(Services& hub) : hub_(hub) {
  const nlohmann::json s = Services::ReadSettings("firebase");
  ReadNamed(s, "dependencyStatus", settings.dependencyStatus,
            [](const std::string& n) { return firebase::DependencyStatusNamed(n); });
  ReadNamed(s, "dependencyTask", settings.dependencyTask, TaskEndNamed);
  ReadNamed(s, "defaultsTask", settings.defaultsTask, TaskEndNamed);
  ReadNamed(s, "fetchTask", settings.fetchTask, TaskEndNamed);
  ReadNamed(s, "fetchOutcome", settings.fetchOutcome, FetchOutcomeNamed);
  ReadNamed(s, "activateTask", settings.activateTask, TaskEndNamed);
  settings.throttleMinutes = Services::Knob(s, "throttleMinutes", settings.throttleMinutes);
  settings.delayFrames = Services::Knob(s, "delayFrames", settings.delayFrames);
  settings.crashCollectionDefault = Services::Knob(s, "crashCollectionDefault", settings.crashCollectionDefault);
  // Must come before LoadState, which uses this value as the fallback when the saved state has no
  // switch and overrides it when it has one.
  crashCollection_ = settings.crashCollectionDefault;
  LoadState();
}

FirebaseService::~FirebaseService() = default;

// Ends a task later through the hub. The delivery holds its own copy of the task while the caller
// holds another, so this relies on copies sharing one state. The result is used only for
// Completed.
template <class T>
void FirebaseService::End(Task<T> task, TaskEnd end, T result) {
  if (end == TaskEnd::Never) return;
  hub_.Deliver(settings.delayFrames, [task, end, result = std::move(result)]() mutable {
    switch (end) {
      case TaskEnd::Completed: task.SetResult(std::move(result)); break;
      case TaskEnd::Faulted: task.SetFaulted(); break;
      case TaskEnd::Canceled: task.SetCanceled(); break;
      // Not reached, since Never has returned above; it keeps the switch complete.
      case TaskEnd::Never: break;
    }
  });
}

Task<firebase::DependencyStatus> FirebaseService::CheckAndFixDependencies() {
  calls.Record("CheckAndFixDependencies");
  Task<firebase::DependencyStatus> task;
  // The status reaches the caller only if the task is set to complete; a faulted or canceled one
  // carries none.
  End(task, settings.dependencyTask, settings.dependencyStatus);
  return task;
}

Task<Unit> FirebaseService::SetDefaults(const std::map<std::string, firebase::remote_config::DefaultValue>& defaults) {
  std::string keys;
  // Journal text in key order, such as "a=true,b=3".
  for (auto& [key, value] : defaults) keys += (keys.empty() ? "" : ",") + key + "=" + firebase::remote_config::TextOf(value);
  calls.Record("SetDefaults", keys);
  Task<Unit> task;
  // The defaults change only when the task is going to complete; otherwise the earlier set stays.
  // They can be read at once, before the task ends.
  if (settings.defaultsTask == TaskEnd::Completed) {
    // A new set replaces the old one whole, so a key it lacks loses its default.
    defaults_.clear();
    for (auto& [key, value] : defaults) defaults_[key] = firebase::remote_config::TextOf(value);
  }
  End(task, settings.defaultsTask, Unit{});
  return task;
}

// Success here only fills fetched_; the game reads the new values after Activate. How the fetch
// went is put in info_, separately from how the task ends, so a completed task can go with a
// Failure status and callers need to look at Info().
Task<Unit> FirebaseService::Fetch(TimeSpan cacheExpiration) {
  calls.Record("Fetch", std::to_string(cacheExpiration.TotalHours()));
  Task<Unit> task;
  const DateTime now = DateTime::UtcNow();
  // With an expiry of 12 hours, a fetch 3 hours after the last success stops here. The time is
  // saved, so a success in an earlier run counts as well. An expiry of zero asks the service
  // again, unless the clock has gone back.
  if (lastSuccessfulFetch_ && now - *lastSuccessfulFetch_ < cacheExpiration) {
    // Within the cache's expiry the service is not asked again.
    calls.Record("FetchFromCache");
    info_.LastFetchStatus = LastFetchStatus::Success;
    // info_ is not saved, so after a restart this fills in the time from the loaded state.
    info_.FetchTime = lastSuccessfulFetch_->ToLocalTime();
    // Completes whatever fetchTask and fetchOutcome say, as those describe a fetch that reaches
    // the service.
    End(task, TaskEnd::Completed, Unit{});
    return task;
  }
  switch (settings.fetchOutcome) {
    case FetchOutcome::Success:
      fetched_ = ServedValues();
      lastSuccessfulFetch_ = now;
      info_.LastFetchStatus = LastFetchStatus::Success;
      info_.FetchTime = now.ToLocalTime();
      SaveState();
      break;
    // Neither this nor the other unsuccessful outcomes touch fetched_ or the last success, so
    // earlier values can still be activated and the cache expiry still counts from that success.
    case FetchOutcome::Throttled:
      info_.LastFetchStatus = LastFetchStatus::Failure;
      info_.LastFetchFailureReason = FetchFailureReason::Throttled;
      // With 60 minutes, a fetch at 12:00 reports 13:00, in local time like FetchTime.
      info_.ThrottledEndTime = now.AddMinutes(settings.throttleMinutes).ToLocalTime();
      break;
    case FetchOutcome::Error:
      info_.LastFetchStatus = LastFetchStatus::Failure;
      info_.LastFetchFailureReason = FetchFailureReason::Error;
      break;
    case FetchOutcome::Pending: info_.LastFetchStatus = LastFetchStatus::Pending; break;
  }
  End(task, settings.fetchTask, Unit{});
  return task;
}

Task<bool> FirebaseService::Activate() {
  calls.Record("Activate");
  Task<bool> task;
  bool changed = false;
  if (settings.activateTask == TaskEnd::Completed) {
    // Compared before the copy, which would make the maps equal. A second Activate with no fetch
    // in between therefore gives false.
    changed = activated_ != fetched_;
    // The whole map is replaced, so a key no longer served disappears here and GetValue falls back
    // to its default.
    activated_ = fetched_;
    SaveState();
  }
  End(task, settings.activateTask, changed);
  return task;
}

ConfigValue FirebaseService::GetValue(const std::string& key) const {
  // Presence decides, not content: an empty remote text still wins over a default.
  if (auto it = activated_.find(key); it != activated_.end()) return {it->second, ValueSource::RemoteValue};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::DefaultValue};
  return {};
}

// The file is read again for each fetch that reaches the service, so edits made during a run are
// picked up. A missing file quietly serves nothing, and a successful fetch then empties fetched_.
std::map<std::string, std::string> FirebaseService::ServedValues() const {
  if (served) return *served;
  const std::string path = Services::PathOf("remote-config.json");
  const auto text = Files::ReadText(path);
  if (!text) return {};
  const nlohmann::json values = nlohmann::json::parse(*text, nullptr, false);
  if (values.is_discarded() || !values.is_object()) {
    Log::Error("The served remote configuration " + path + " is not a JSON object; serving nothing");
    return {};
  }
  return TextMap(values);
}

void FirebaseService::LoadState() {
  const auto text = Files::ReadText(Services::PathOf("firebase-state.json"));
  // No file is the normal case on a first run, so nothing is logged.
  if (!text) return;
  const nlohmann::json state = nlohmann::json::parse(*text, nullptr, false);
  if (state.is_discarded() || !state.is_object()) {
    Log::Error("The Firebase stand-in's state is not a JSON object; starting afresh");
    return;
  }
  // Read as UTC because Fetch compares it with UtcNow(). If the text does not parse, no last fetch
  // is set and the next Fetch goes to the service.
  if (auto t = DateTime::ParseInvariant(Services::Knob<std::string>(state, "lastFetchTime", ""), DateTime::Kind::Utc)) {
    lastSuccessfulFetch_ = *t;
  }
  fetched_ = TextMap(state.value("fetched", nlohmann::json::object()));
  activated_ = TextMap(state.value("activated", nlohmann::json::object()));
  crashCollection_ = Services::Knob(state, "crashCollection", crashCollection_);
  // Stays unset when the key is absent, so "never chosen" remains distinct from "off".
  if (state.contains("analyticsCollection")) analyticsCollection_ = Services::Knob(state, "analyticsCollection", false);
  for (auto& [name, value] : TextMap(state.value("userProperties", nlohmann::json::object()))) userProperties_[name] = value;
}

// Rewrites the whole file on each call. A new value that is to last across runs has to be added
// both here and in LoadState.
void FirebaseService::SaveState() const {
  nlohmann::json state = {
      {"fetched", fetched_}, {"activated", activated_}, {"crashCollection", crashCollection_}, {"userProperties", userProperties_}};
  // The two optional values are written only when set, which is how LoadState can tell that they
  // were not.
  if (lastSuccessfulFetch_) state["lastFetchTime"] = lastSuccessfulFetch_->ToInvariantString();
  if (analyticsCollection_) state["analyticsCollection"] = *analyticsCollection_;
  Services::WriteState("firebase-state.json", state);
}

void FirebaseService::SetCrashCollectionEnabled(bool enabled) {
  calls.Record("SetCrashCollectionEnabled", enabled ? "true" : "false");
  // Saved right away, so from the next run on this choice outranks crashCollectionDefault.
  crashCollection_ = enabled;
  SaveState();
}

void FirebaseService::CrashLog(const std::string& line) {
  // Lines are kept only while the player allows crash reports.
  if (!crashCollection_) return;
  crashLines_.push_back(line);
  // Opened at the first line kept, so a run without any creates no file. Append mode preserves the
  // lines of earlier runs. If opening fails, it is tried again with the next line.
  if (!crashFile_.is_open()) {
    Files::CreateDirectories(Services::Folder());
    crashFile_.open(Services::PathOf("crash-log.txt"), std::ios::app);
  }
  // Flushed line by line, so that a crash right afterwards does not lose it. Without an open file
  // the line is still kept in memory.
  if (crashFile_) crashFile_ << line << '\n' << std::flush;
  // Runs last, when the line is already stored and written, so a line logged from inside the hook
  // lands after it. Such a hook must stop at some point, as each kept line calls it again.
  if (onCrashLine) onCrashLine(line);
}

void FirebaseService::SetAnalyticsCollectionEnabled(bool enabled) {
  calls.Record("SetAnalyticsCollectionEnabled", enabled ? "true" : "false");
  analyticsCollection_ = enabled;
  SaveState();
}

void FirebaseService::SetUserProperty(const std::string& name, const std::string& value) {
  calls.Record("SetUserProperty", name + "=" + value);
  userProperties_[name] = value;
  SaveState();
}

// Empty means the property was never set, as opposed to set to empty text.
std::optional<std::string> FirebaseService::UserProperty(const std::string& name) const {
  auto it = userProperties_.find(name);
  if (it == userProperties_.end()) return std::nullopt;
  return it->second;
}

}  // namespace quor
