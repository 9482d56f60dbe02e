#pragma once

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Firebase.h"
#include "platform/services/Services.h"

namespace quor {

// The stand-in for the Firebase services. Knobs come from "services/firebase.json" (and
// tests); the values it serves from "services/remote-config.json"; what it keeps across
// runs (the last fetch, fetched and activated values, the collection switches) in
// "services/firebase-state.json"; the crash log it keeps goes to "services/crash-log.txt".
class FirebaseService {
 public:
  // How one of its tasks ends; Never leaves it hanging.
  enum class TaskEnd { Completed, Faulted, Canceled, Never };
  // What a fetch that reaches the service finds.
  enum class FetchOutcome { Success, Throttled, Error, Pending };

  struct Settings {
    firebase::DependencyStatus dependencyStatus = firebase::DependencyStatus::Available;
    TaskEnd dependencyTask = TaskEnd::Completed;
    TaskEnd defaultsTask = TaskEnd::Completed;
    TaskEnd fetchTask = TaskEnd::Completed;
    FetchOutcome fetchOutcome = FetchOutcome::Success;
    TaskEnd activateTask = TaskEnd::Completed;
    // How long a throttled fetch keeps the service closed.
    double throttleMinutes = 60.0;
    // Frames before a task ends.
    int delayFrames = 1;
    // Crash collection before the game first switches it (the app's manifest says off).
    bool crashCollectionDefault = false;
  };

  explicit FirebaseService(Services& hub);
  ~FirebaseService();

  Settings settings;
  CallJournal calls;

  Task<firebase::DependencyStatus> CheckAndFixDependencies();
  Task<Unit> SetDefaults(const std::map<std::string, firebase::remote_config::DefaultValue>& defaults);
  Task<Unit> Fetch(TimeSpan cacheExpiration);
  Task<bool> Activate();
  const firebase::remote_config::ConfigInfo& Info() const { return info_; }
  firebase::remote_config::ConfigValue GetValue(const std::string& key) const;

  void SetCrashCollectionEnabled(bool enabled);
  bool CrashCollectionEnabled() const { return crashCollection_; }
  void CrashLog(const std::string& line);
  // The crash log lines kept in this run.
  const std::vector<std::string>& CrashLines() const { return crashLines_; }

  void SetAnalyticsCollectionEnabled(bool enabled);
  std::optional<bool> AnalyticsCollectionEnabled() const { return analyticsCollection_; }
  void SetUserProperty(const std::string& name, const std::string& value);
  std::optional<std::string> UserProperty(const std::string& name) const;

  // Called with every line kept (tests: something that logs while a line is kept).
  std::function<void(const std::string&)> onCrashLine;

  // The values the service serves; tests may set them instead of the file.
  std::optional<std::map<std::string, std::string>> served;

 private:
  template <class T>
  void End(Task<T> task, TaskEnd end, T result);
  std::map<std::string, std::string> ServedValues() const;
  void LoadState();
  void SaveState() const;

  Services& hub_;
  firebase::remote_config::ConfigInfo info_;
  std::optional<DateTime> lastSuccessfulFetch_;  // UTC
  std::map<std::string, std::string> defaults_, fetched_, activated_;
  bool crashCollection_ = false;
  std::optional<bool> analyticsCollection_;
  std::map<std::string, std::string> userProperties_;
  std::vector<std::string> crashLines_;
  std::ofstream crashFile_;
};

}  // namespace quor
