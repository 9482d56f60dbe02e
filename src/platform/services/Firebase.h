#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/app/DateTime.h"
#include "platform/services/Task.h"

// The game's view of the Firebase services: app start, remote configuration, crash
// reporting and the analytics switches. Each call goes to the running engine's stand-in.
namespace quor::firebase {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> DependencyStatusNamed(std::string_view name);

// Checks, and where it can fixes, what the services need on the device.
Task<DependencyStatus> CheckAndFixDependenciesAsync();

namespace remote_config {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

struct ConfigInfo {
  DateTime FetchTime;
  DateTime ThrottledEndTime;
  remote_config::LastFetchStatus LastFetchStatus = LastFetchStatus::Pending;
  remote_config::FetchFailureReason LastFetchFailureReason = FetchFailureReason::Invalid;
};

using DefaultValue = std::variant<bool, int64_t, double, std::string>;
// A default's text form, as the service keeps it.
std::string TextOf(const DefaultValue& value);

// One value as the service holds it: text, read in each type with the service's rules.
class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

  const std::string& StringValue() const { return text_; }
  // True for "1", "true", "t", "yes", "y", "on" in any case; false otherwise.
  bool BooleanValue() const;
  // The decimal integer the text holds; 0 when it holds none or one out of range.
  int64_t LongValue() const;
  // The number the text holds in the invariant form; 0 when it holds none.
  double DoubleValue() const;
  ValueSource Source() const { return source_; }

 private:
  std::string text_;
  ValueSource source_ = ValueSource::StaticValue;
};

Task<Unit> SetDefaultsAsync(const std::map<std::string, DefaultValue>& defaults);
// Fetches the values of the service; a fetch within the expiry of the last successful one
// is answered from the cache.
Task<Unit> FetchAsync(TimeSpan cacheExpiration);
// Makes the fetched values the ones read; true when they changed anything.
Task<bool> ActivateAsync();
ConfigInfo Info();
// The activated value, else the default, else the empty static value.
ConfigValue GetValue(const std::string& key);

}  // namespace remote_config

namespace crash_reporting {
void SetCollectionEnabled(bool enabled);
bool IsCollectionEnabled();
// Adds a line to the log sent with the next crash report; kept only while collection is on.
void Log(const std::string& line);
}  // namespace crash_reporting

namespace analytics {
inline constexpr const char* UserPropertyAllowAdPersonalizationSignals = "allow_personalized_ads";
void SetAnalyticsCollectionEnabled(bool enabled);
void SetUserProperty(const std::string& name, const std::string& value);
}  // namespace analytics

}  // namespace quor::firebase
