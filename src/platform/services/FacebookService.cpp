/*
 * Plays the Facebook SDK from settings. The free functions in fb look up the running engine's
 * service and pass the call on; the service chooses an answer from its settings and gives it to
 * the hub, which runs the callback delayFrames later. The order of calls matters: LogIn fails
 * until an Init has taken effect, and API and AppRequest fail until a user is signed in. Both
 * steps are tracked by two flags, and the sign-in is mirrored in a session file that the next Init
 * reads.
 */
#include "platform/services/FacebookService.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/storage/Files.h"

namespace quor {
namespace {

constexpr const char* SessionFile = "facebook-session.json";

std::optional<FacebookService::Outcome> OutcomeNamed(const std::string& name) {
  if (name == "ok") return FacebookService::Outcome::Ok;
  if (name == "cancel") return FacebookService::Outcome::Cancel;
  if (name == "error") return FacebookService::Outcome::Error;
  if (name == "never") return FacebookService::Outcome::Never;
  return std::nullopt;
}

// Leaves the target at its default both when the key is absent or empty and when its text is
// unknown; only the unknown text is logged. Names match exactly, so "OK" is not "ok".
void ReadOutcome(const nlohmann::json& settings, const char* key, FacebookService::Outcome& into) {
  const std::string name = Services::Knob<std::string>(settings, key, "");
  if (name.empty()) return;
  if (auto outcome = OutcomeNamed(name)) into = *outcome;
  else Log::Error(std::string("The Facebook setting \"") + key + "\" has no value \"" + name + "\"; using its default");
}

bool SessionKept() {
  const auto text = Files::ReadText(Services::PathOf(SessionFile));
  if (!text) return false;
  // Exceptions are switched off, so broken text gives a discarded value. That is no object, and
  // the session counts as not kept, just as with a missing file.
  const nlohmann::json state = nlohmann::json::parse(*text, nullptr, false);
  return state.is_object() && state.value("loggedIn", false) == true;
}

}  // namespace

FacebookService::FacebookService(Services& hub) : hub_(hub) {
  const nlohmann::json s = Services::ReadSettings("facebook");
  ReadOutcome(s, "init", settings.init);
  ReadOutcome(s, "login", settings.login);
  // The current member is passed as the fallback, so a key missing from the settings keeps the
  // default given in the header.
  settings.session = Services::Knob(s, "session", settings.session);
  settings.failQueries = Services::Knob(s, "failQueries", settings.failQueries);
  if (s.contains("me")) settings.me = s["me"];
  if (s.contains("friends")) settings.friends = s["friends"];
  settings.token = Services::Knob(s, "token", settings.token);
  settings.graphApiBase = Services::Knob(s, "graphApiBase", settings.graphApiBase);
  settings.delayFrames = Services::Knob(s, "delayFrames", settings.delayFrames);
}

// Takes callback and result by value and moves both into the delivery, since they must outlive the
// caller's frame. Without a callback nothing is queued.
void FacebookService::Answer(std::function<void(const fb::Result&)> callback, fb::Result result) {
  if (!callback) return;
  hub_.Deliver(settings.delayFrames, [callback = std::move(callback), result = std::move(result)] { callback(result); });
}

// The callback reports only that the start has ended, not that it worked: with Error or Cancel it
// still runs while IsInitialized() stays false. With Never it is dropped.
void FacebookService::Init(std::function<void()> onInitComplete) {
  calls.Record("Init");
  if (settings.init == Outcome::Never) return;
  const bool ok = settings.init == Outcome::Ok;
  hub_.Deliver(settings.delayFrames, [this, ok, done = std::move(onInitComplete)] {
    if (ok) {
      // The flags are set before the callback runs, so it can already ask for IsLoggedIn() or sign
      // in.
      initialized_ = true;
      loggedIn_ = settings.session || SessionKept();
    }
    if (done) done();
  });
}

void FacebookService::LogIn(const std::vector<std::string>& permissions, std::function<void(const fb::Result&)> callback) {
  std::string args;
  // Permissions are only joined for the journal and do not affect the answer: "email" and
  // "user_friends" are recorded as "email,user_friends".
  for (auto& p : permissions) args += (args.empty() ? "" : ",") + p;
  calls.Record("LogInWithReadPermissions", args);
  // Checked when called, not when delivered, so a sign-in asked for while the Init answer is still
  // queued gets this error.
  if (!initialized_) {
    Answer(std::move(callback), {"The Facebook SDK is not initialised", false, {}, {}});
    return;
  }
  switch (settings.login) {
    case Outcome::Never:
      return;
    case Outcome::Cancel:
      Answer(std::move(callback), {{}, true, R"({"cancelled":true})", {{"cancelled", true}}});
      return;
    case Outcome::Error:
      Answer(std::move(callback), {"The sign-in failed", false, {}, {}});
      return;
    case Outcome::Ok:
      break;
  }
  // Queued directly instead of through Answer, because the sign-in must take effect even when no
  // callback was given. Until the delivery runs, IsLoggedIn() keeps its old value.
  hub_.Deliver(settings.delayFrames, [this, callback = std::move(callback)] {
    loggedIn_ = true;
    KeepSession(true);
    const nlohmann::json answer = {{"access_token", settings.token}, {"user_id", settings.me.value("id", "")}};
    if (callback) callback({{}, false, answer.dump(), answer});
  });
}

// Takes effect at once, with no delay. With settings.session on, a later Init signs the user in
// again all the same.
void FacebookService::LogOut() {
  calls.Record("LogOut");
  loggedIn_ = false;
  KeepSession(false);
}

void FacebookService::KeepSession(bool loggedIn) {
  // A missing file is what stands for signed out, so signing out deletes it instead of writing
  // false.
  if (loggedIn) Services::WriteState(SessionFile, {{"loggedIn", true}});
  else Files::Delete(Services::PathOf(SessionFile));
}

// The answer is fixed at the time of the call, so signing out before the delivery does not change
// it. The checks run in order: sign-in, then failQueries, then the known queries, which lets a
// listed "/me" fail although it is known. Queries are compared whole, so "/me?fields=id" is
// unknown.
void FacebookService::API(const std::string& query, std::function<void(const fb::Result&)> callback) {
  calls.Record("API", query);
  fb::Result result;
  const bool fails = std::find(settings.failQueries.begin(), settings.failQueries.end(), query) != settings.failQueries.end();
  if (!loggedIn_) {
    result.Error = "No user is signed in";
  } else if (fails) {
    result.Error = "The Graph request " + query + " failed";
  } else if (query == "/me") {
    result.ResultDictionary = settings.me;
  } else if (query == "/me/friends") {
    // The list is wrapped under "data", so an empty list is answered as {"data":[]}.
    result.ResultDictionary = {{"data", settings.friends}};
  } else {
    result.Error = "Unknown Graph request " + query;
  }
  if (result.Error.empty()) result.RawResult = result.ResultDictionary.dump();
  Answer(std::move(callback), std::move(result));
}

std::optional<fb::AccessToken> FacebookService::CurrentAccessToken() const {
  if (!loggedIn_) return std::nullopt;
  // The settings may hold any JSON under "me", and value() throws on anything but an object, hence
  // the test first.
  return fb::AccessToken{settings.token, settings.me.is_object() ? settings.me.value("id", "") : ""};
}

void FacebookService::AppRequest(const std::string& message, const std::vector<std::string>& to, const std::string& title,
                                 std::function<void(const fb::Result&)> callback) {
  std::string ids;
  for (auto& id : to) ids += (ids.empty() ? "" : ",") + id;
  // Recorded as title, message and recipients: "Gift|For you|1,2" for two ids. A signed-in user
  // gets an empty result, which means success.
  calls.Record("AppRequest", title + "|" + message + "|" + ids);
  fb::Result result;
  if (!loggedIn_) result.Error = "No user is signed in";
  Answer(std::move(callback), std::move(result));
}

namespace fb {
namespace {

FacebookService* Stand() {
  Services* hub = Services::Find();
  return hub ? &hub->Facebook() : nullptr;
}

// Calls back immediately, inside the caller's own call, since there is no hub to delay it.
void NoEngine(const std::function<void(const Result&)>& callback) {
  if (callback) callback({"There is no engine to reach Facebook", false, {}, {}});
}

}  // namespace

bool IsInitialized() {
  FacebookService* s = Stand();
  return s && s->IsInitialized();
}

// Without an engine the callback still runs, at once, so a start sequence waiting on it goes on;
// IsInitialized() then returns false.
void Init(std::function<void()> onInitComplete) {
  if (FacebookService* s = Stand()) s->Init(std::move(onInitComplete));
  else if (onInitComplete) onInitComplete();
}

bool IsLoggedIn() {
  FacebookService* s = Stand();
  return s && s->IsLoggedIn();
}

void LogInWithReadPermissions(const std::vector<std::string>& permissions, std::function<void(const Result&)> callback) {
  // The callback is moved only in the branch that has a service, so it is still whole for NoEngine
  // in the other.
  if (FacebookService* s = Stand()) s->LogIn(permissions, std::move(callback));
  else NoEngine(callback);
}

void LogOut() {
  if (FacebookService* s = Stand()) s->LogOut();
}

void API(const std::string& query, std::function<void(const Result&)> callback) {
  if (FacebookService* s = Stand()) s->API(query, std::move(callback));
  else NoEngine(callback);
}

std::optional<AccessToken> CurrentAccessToken() {
  FacebookService* s = Stand();
  return s ? s->CurrentAccessToken() : std::nullopt;
}

// The data argument is dropped here: it reaches neither the service nor its journal.
void AppRequest(const std::string& message, const std::vector<std::string>& to, const std::string& /*data*/,
                const std::string& title, std::function<void(const Result&)> callback) {
  if (FacebookService* s = Stand()) s->AppRequest(message, to, title, std::move(callback));
  else NoEngine(callback);
}

std::string GraphApiBase() {
  FacebookService* s = Stand();
  return s ? s->settings.graphApiBase : std::string();
}

}  // namespace fb
}  // namespace quor
