/*
 * Does two separate jobs. While enabled, it passes log lines through Forward to the crash log.
 * Init starts a chain of main-thread continuations: the dependency check, InstallDefaults, then
 * Fetch, with stage_ naming the current step up to "ready". SetDefaults has to be called before
 * the chain reaches InstallDefaults, which throws without them. The typed getters all go through
 * Read, which throws until ReadyToUse is set.
 */
#include "services/FirebaseInit.h"

#include "platform/app/Log.h"
#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(FirebaseInit);

namespace {

namespace rc = quor::firebase::remote_config;

// The names the crash log knows the levels by.
const char* CrashLevelName(quor::LogLevel level) {
  switch (level) {
    case quor::LogLevel::Info: return "Log";
    case quor::LogLevel::Warning: return "Warning";
    case quor::LogLevel::Error: return "Error";
    case quor::LogLevel::Exception: return "Exception";
  }
  return "Log";
}

// Set while a line is being forwarded, so that anything the forwarding logs is not
// forwarded again.
thread_local bool forwarding = false;

}  // namespace

void FirebaseInit::OnEnable() {
  // A nonzero logSink_ means a sink is installed; a second one would forward each line twice.
  if (logSink_) return;
  quor::Ref<FirebaseInit> self(this);
  logSink_ = quor::Log::AddSink([self](quor::LogLevel level, std::string_view text, bool mainThread) {
    // Only lines of the main thread, where this component lives.
    if (!mainThread) return;
    if (FirebaseInit* me = self.Get()) me->Forward(level, text);
  });
}

void FirebaseInit::OnDisable() {
  if (logSink_) quor::Log::RemoveSink(logSink_);
  // Cleared so that the next OnEnable installs a sink again.
  logSink_ = 0;
}

void FirebaseInit::Forward(quor::LogLevel level, std::string_view text) {
  // Lines carry names and ids: none leave before the player allowed crash reports.
  if (forwarding || !quor::firebase::crash_reporting::IsCollectionEnabled()) return;
  forwarding = true;
  // The level goes in front of the text: a warning "disk full" is sent as "Warning disk full".
  quor::firebase::crash_reporting::Log(std::string(CrashLevelName(level)) + " " + std::string(text));
  forwarding = false;
}

void FirebaseInit::Init() {
  stage_ = "checking its dependencies";
  quor::Ref<FirebaseInit> self(this);
  quor::firebase::CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
      [self](const quor::Task<quor::firebase::DependencyStatus>& task) {
        FirebaseInit* me = self.Get();
        if (!me) return;
        // A check that failed or was cancelled has no result to read, so it counts as
        // UnavailableOther and takes the error branch.
        const auto status = task.IsCompletedSuccessfully() ? task.Result() : quor::firebase::DependencyStatus::UnavailableOther;
        if (status != quor::firebase::DependencyStatus::Available) {
          // The chain ends here: ReadyToUse stays false, and Stage() keeps the reason for whoever
          // was waiting.
          me->stage_ = std::string("its dependencies are ") + quor::firebase::DependencyStatusName(status);
          quor::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                           quor::firebase::DependencyStatusName(status));
          return;
        }
        me->InstallDefaults();
      });
}

void FirebaseInit::InstallDefaults() {
  if (!defaults_) {
    stage_ = "its defaults are missing";
    throw quor::InvalidOperationError("Firebase dafaults are missing");
  }
  stage_ = "installing its defaults";
  quor::Ref<FirebaseInit> self(this);
  // The defaults also stay in defaults_, because Read may need them if the service refuses them.
  rc::SetDefaultsAsync(*defaults_).ContinueWithOnMainThread([self](const quor::Task<quor::Unit>& task) {
    FirebaseInit* me = self.Get();
    if (!me) return;
    if (task.IsCompletedSuccessfully()) {
      quor::Log::Info("RemoteConfig configured and ready!");
    } else {
      // Not a success: reads fall back on the game's own defaults.
      me->defaultsMissing_ = true;
      quor::Log::Error(std::string("RemoteConfig did not take the defaults (") + (task.IsCanceled() ? "canceled" : "faulted") +
                       "); reading the game's own");
    }
    // Only starts the fetch; its values arrive in a later continuation. ReadyToUse does not wait
    // for them, and it is set even when the defaults were refused, since Read can then answer from
    // defaults_.
    me->Fetch();
    me->stage_ = "ready";
    me->ReadyToUse = true;
  });
}

void FirebaseInit::Fetch() {
  // A zero expiry makes any cached values count as stale, so a debug build logs 0 hours here and
  // others log 12.
  const quor::TimeSpan expiry = isDebugBuild ? quor::TimeSpan{} : quor::TimeSpan::FromHours(12);
  quor::Log::Info("Fetching data with cacheExpiration.TotalHours " + std::to_string(static_cast<int>(expiry.TotalHours())) +
                  "...");
  quor::Ref<FirebaseInit> self(this);
  rc::FetchAsync(expiry).ContinueWithOnMainThread([self](const quor::Task<quor::Unit>& task) {
    if (task.IsCanceled()) {
      quor::Log::Info("Fetch canceled.");
    } else if (task.IsFaulted()) {
      quor::Log::Info("Fetch encountered an error.");
    } else {
      quor::Log::Info("Fetch completed successfully!");
    }
    // The outcome of the task is only logged; what happens next depends on the status the service
    // reports.
    const rc::ConfigInfo info = rc::Info();
    switch (info.LastFetchStatus) {
      case rc::LastFetchStatus::Success:
        // Fetched values take effect only once activated. The info is captured by value because
        // this continuation runs after the enclosing one has returned.
        rc::ActivateAsync().ContinueWithOnMainThread([self, info](const quor::Task<bool>& activation) {
          if (!activation.IsCompletedSuccessfully()) {
            quor::Log::Error("Fetched remote data could not be activated");
            return;
          }
          if (FirebaseInit* me = self.Get()) me->remoteConfigFetchAndActive = true;
          quor::Log::Info("Remote data loaded and ready (last fetch time " + info.FetchTime.ToInvariantString() + ").");
        });
        break;
      case rc::LastFetchStatus::Failure:
        if (info.LastFetchFailureReason == rc::FetchFailureReason::Throttled) {
          quor::Log::Info("Fetch throttled until " + info.ThrottledEndTime.ToInvariantString());
        } else if (info.LastFetchFailureReason == rc::FetchFailureReason::Error) {
          quor::Log::Info("Fetch failed for unknown reason");
        }
        break;
      case rc::LastFetchStatus::Pending: quor::Log::Info("Latest Fetch call still pending."); break;
    }
  });
}

rc::ConfigValue FirebaseInit::Read(const std::string& key) const {
  if (!ReadyToUse) throw quor::InvalidOperationError("Firebase is not ready " + key);
  rc::ConfigValue value = rc::GetValue(key);
  // StaticValue means the service has neither a remote value nor a default for the key. Only then,
  // and only if it refused the defaults, does defaults_ answer, so a fetched value still wins. The
  // reply is marked DefaultValue, just as if the service had taken them.
  if (value.Source() == rc::ValueSource::StaticValue && defaultsMissing_ && defaults_) {
    if (auto it = defaults_->find(key); it != defaults_->end()) return {rc::TextOf(it->second), rc::ValueSource::DefaultValue};
  }
  return value;
}

bool FirebaseInit::GetBoolValue(const std::string& key) const { return Read(key).BooleanValue(); }
int64_t FirebaseInit::GetLongValue(const std::string& key) const { return Read(key).LongValue(); }
double FirebaseInit::GetDoubleValue(const std::string& key) const { return Read(key).DoubleValue(); }
// A key whose value is an empty text counts as missing.
bool FirebaseInit::HasKey(const std::string& key) const { return !Read(key).StringValue().empty(); }
