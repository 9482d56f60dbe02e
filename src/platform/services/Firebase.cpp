/*
 * Passes the game's Firebase calls to the running engine's service, which is looked up anew on
 * each call. Without an engine, tasks stay unfinished, readers give default values and switches do
 * nothing. The rest converts configuration values: TextOf turns a typed default into text, the one
 * form the service stores, and ConfigValue reads that text back as a boolean, integer or double on
 * request.
 */
#include "platform/services/Firebase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "platform/services/FirebaseService.h"

namespace quor::firebase {
namespace {

// Read in both directions, by status and by name. A status left out of it would be named
// "UnavailableOther" and could not be chosen by name.
constexpr std::pair<DependencyStatus, const char*> StatusNames[] = {
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
};

FirebaseService* Service() {
  Services* hub = Services::Find();
  return hub ? &hub->Firebase() : nullptr;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Blank text must leave here, because substr throws when its start is npos. For " 42\n" the
  // first kept index is 1 and the last 2, so the length is 2 - 1 + 1 = 2.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The number the whole text holds (blanks around allowed); 0 when it holds none.
template <class T>
T Whole(const std::string& text) {
  const std::string t = Trimmed(text);
  T value{};
  // from_chars does not accept a leading plus, so it is stepped over: "+5" gives 5. A lone "+" is
  // left in place and fails to 0.
  const char* begin = t.data() + (t.size() > 1 && t[0] == '+' ? 1 : 0);
  const auto [end, error] = std::from_chars(begin, t.data() + t.size(), value);
  // The number must reach the end of the text: "12abc" gives 0, and so does "3.7" read as an
  // integer, where parsing stops at the point. An out-of-range number is an error and gives 0 too.
  if (t.empty() || error != std::errc() || end != t.data() + t.size()) return T{};
  return value;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  for (auto& [s, name] : StatusNames) {
    if (s == status) return name;
  }
  return "UnavailableOther";
}

std::optional<DependencyStatus> DependencyStatusNamed(std::string_view name) {
  for (auto& [s, n] : StatusNames) {
    if (name == n) return s;
  }
  return std::nullopt;
}

// Without an engine nothing can answer: the task never ends.
Task<DependencyStatus> CheckAndFixDependenciesAsync() {
  if (FirebaseService* s = Service()) return s->CheckAndFixDependencies();
  return {};
}

namespace remote_config {

std::string TextOf(const DefaultValue& value) {
  struct {
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      char buf[32];
      // Writes the shortest text that reads back as the same double, whatever the locale: 0.5
      // gives "0.5" and 3.0 gives "3", which LongValue can read as well. At most 24 characters are
      // needed, so the buffer suffices.
      const auto [end, error] = std::to_chars(buf, buf + sizeof buf, d);
      return error == std::errc() ? std::string(buf, end) : "0";
    }
    std::string operator()(const std::string& s) const { return s; }
  } text;
  return std::visit(text, value);
}

bool ConfigValue::BooleanValue() const {
  std::string lower = Trimmed(text_);
  // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
  // beyond ASCII can have as plain char.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == "1" || lower == "true" || lower == "t" || lower == "yes" || lower == "y" || lower == "on";
}

int64_t ConfigValue::LongValue() const { return Whole<int64_t>(text_); }

double ConfigValue::DoubleValue() const { return Whole<double>(text_); }

Task<Unit> SetDefaultsAsync(const std::map<std::string, DefaultValue>& defaults) {
  if (FirebaseService* s = Service()) return s->SetDefaults(defaults);
  return {};
}

Task<Unit> FetchAsync(TimeSpan cacheExpiration) {
  if (FirebaseService* s = Service()) return s->Fetch(cacheExpiration);
  return {};
}

Task<bool> ActivateAsync() {
  if (FirebaseService* s = Service()) return s->Activate();
  // An unfinished task, not a result of false.
  return {};
}

ConfigInfo Info() {
  if (FirebaseService* s = Service()) return s->Info();
  // The default info reads as a Pending fetch, not a failed one.
  return {};
}

ConfigValue GetValue(const std::string& key) {
  if (FirebaseService* s = Service()) return s->GetValue(key);
  return {};
}

}  // namespace remote_config

namespace crash_reporting {

void SetCollectionEnabled(bool enabled) {
  // Without an engine the choice is lost, not kept for later.
  if (FirebaseService* s = Service()) s->SetCrashCollectionEnabled(enabled);
}

bool IsCollectionEnabled() {
  FirebaseService* s = Service();
  return s && s->CrashCollectionEnabled();
}

void Log(const std::string& line) {
  if (FirebaseService* s = Service()) s->CrashLog(line);
}

}  // namespace crash_reporting

namespace analytics {

void SetAnalyticsCollectionEnabled(bool enabled) {
  if (FirebaseService* s = Service()) s->SetAnalyticsCollectionEnabled(enabled);
}

void SetUserProperty(const std::string& name, const std::string& value) {
  if (FirebaseService* s = Service()) s->SetUserProperty(name, value);
}

}  // namespace analytics

}  // namespace quor::firebase
