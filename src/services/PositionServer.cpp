/*
 * Builds, signs and posts the game's requests to one server, then applies the answers to the save
 * and the friends list. OnWake reads the settings; without an address and key, SendPosition and
 * UpdateFriends return early and RegisterRoutine skips its request. Post takes its body from Body,
 * and a routine then waits for the answer frame by frame. The server's token lives in SaveGame:
 * StoreToken writes it from an answer's header, Body sends it with later requests, and UnRegister
 * or a rejected friends request empties it.
 */
#include "services/PositionServer.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "core/Build.h"
#include "core/SaveGame.h"
#include "services/FriendsRankingView.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/net/FormData.h"
#include "platform/net/Hmac.h"
#include "platform/net/WebRequest.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/FacebookSdk.h"
#include "platform/services/Services.h"
#include "services/Facebook.h"

QUOR_COMPONENT(PositionServer);

namespace {

using Json = nlohmann::json;

std::string RunningPlatformName() {
  switch (quor::Application::Platform()) {
    case quor::RuntimePlatform::Android:
    case quor::RuntimePlatform::AndroidTV: return "Android";
    case quor::RuntimePlatform::IPhone: return "IPhonePlayer";
    case quor::RuntimePlatform::AppleTV: return "tvOS";
    case quor::RuntimePlatform::LinuxDesktop: break;
  }
  return "LinuxPlayer";
}

// A text member of a "/friends" record; null reads as empty where allowed.
std::string Member(const Json& record, const char* name, bool nullable) {
  // A missing member is an error even where null is allowed: `nullable` excuses only an explicit
  // null.
  const auto it = record.find(name);
  if (it == record.end()) throw std::runtime_error(std::string("a record has no \"") + name + "\"");
  if (it->is_null() && nullable) return {};
  if (!it->is_string()) throw std::runtime_error(std::string("\"") + name + "\" is not a text");
  return it->get<std::string>();
}

// from_chars skips no spaces and takes no plus sign, and `at != end` refuses leftovers: "12" gives
// 12 and "-3" gives -3, while "12a", "+5" and "2147483648" (one past the int32_t range) throw.
// DecodeFriends catches the exception.
int32_t Decimal(const std::string& text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end) throw std::runtime_error("\"" + text + "\" is not a platform number");
  return value;
}

// The loopback host of an http address ("127.0.0.1", "localhost", "[::1]"), with or without a port.
bool LoopbackHttp(const std::string& address) {
  const std::string scheme = "http://";
  if (address.rfind(scheme, 0) != 0) return false;
  std::string host = address.substr(scheme.size());
  host = host.substr(0, host.find('/'));
  // The IPv6 form has colons of its own, so it is matched before the port is cut off. After its 5
  // characters only the end or a port's colon may follow: "[::1]:80" passes, "[::1]x" does not.
  if (host.rfind("[::1]", 0) == 0) return host.size() == 5 || host[5] == ':';
  host = host.substr(0, host.find(':'));
  return host == "127.0.0.1" || host == "localhost";
}

}  // namespace

void PositionServer::Fields(quor::FieldVisitor& f) { f("debugRequests", debugRequests); }

void PositionServer::OnWake() {
  SingletonComponent::OnWake();
  settings = ReadSettings();
}

PositionServer::Settings PositionServer::ReadSettings() {
  const Json s = quor::Services::ReadSettings("position-server");
  Settings settings;
  settings.baseAddress = quor::Services::Knob(s, "baseAddress", settings.baseAddress);
  settings.signingKey = quor::Services::Knob(s, "signingKey", settings.signingKey);
  settings.platform = quor::Services::Knob(s, "platform", RunningPlatformName());
  settings.device = quor::Services::Knob(s, "device", settings.device);
  settings.timeout = quor::Services::Knob(s, "timeout", settings.timeout);
  while (!settings.baseAddress.empty() && settings.baseAddress.back() == '/') settings.baseAddress.pop_back();
  // With neither value set the client is simply unconfigured, which is no error. With only one of
  // them set, the checks below log what is wrong.
  if (settings.baseAddress.empty() && settings.signingKey.empty()) return settings;
  if (!AcceptableAddress(settings.baseAddress)) {
    quor::Log::Error("The position server's address must be https (plain http only on this machine); not using it");
    settings.baseAddress.clear();
  }
  if (settings.signingKey.empty()) quor::Log::Error("The position server has no signing key; not using it");
  else if (settings.signingKey.size() != 128) quor::Log::Warning("The position server's signing key is not 128 characters long");
  return settings;
}

bool PositionServer::AcceptableAddress(const std::string& baseAddress) {
  return (baseAddress.rfind("https://", 0) == 0 && baseAddress.size() > 8) || LoopbackHttp(baseAddress);
}

// sent_ holds weak references, so a request that nobody keeps any more locks to null and counts as
// 0, like a finished one.
int PositionServer::RequestsInFlight() const {
  int n = 0;
  for (auto& w : sent_) {
    const auto r = w.lock();
    n += r && !r->IsDone();
  }
  return n;
}

bool PositionServer::LoggedIn() const {
  if (!Tarvik::Facebook::HasInstance()) return false;
  const Tarvik::Facebook& facebook = Tarvik::Facebook::Instance();
  return facebook.State == Tarvik::Facebook::ApiState::LoggedIn && facebook.Me && !facebook.Me->Id.empty();
}

std::string PositionServer::Sign(const std::string& key, const std::string& body) { return quor::Hmac::Sha1Hex(key, body); }

// The server's token is added only when one is stored; user and access_token are sent even when
// empty. The common fields follow the request's own in a fixed order.
std::string PositionServer::Body(const FormFields& own) const {
  FormFields fields = own;
  const auto token = quor::fb::CurrentAccessToken();
  const std::string user = Tarvik::Facebook::HasInstance() && Tarvik::Facebook::Instance().Me ? Tarvik::Facebook::Instance().Me->Id : "";
  fields.emplace_back("user", user);
  fields.emplace_back("access_token", token ? token->TokenString : "");
  fields.emplace_back("version", Build::BundleVersion);
  fields.emplace_back("platform", settings.platform);
  fields.emplace_back("device", settings.device);
  const std::string stored = SaveGame::Instance().PositionServerToken();
  if (!stored.empty()) fields.emplace_back("token", stored);
  return quor::FormData::Encode(fields);
}

// Callers check Configured() first. The body is encoded once, and that same string is signed and
// sent: a second Body call could differ, for instance after the stored token changed, and then the
// signature would not match.
std::shared_ptr<quor::WebRequest> PositionServer::Post(const std::string& path, const FormFields& own) {
  const std::string url = settings.baseAddress + path;
  const std::string body = Body(own);
  if (debugRequests) {
    // The access token and the server's token never reach the log.
    std::string shown;
    const auto fields = quor::FormData::Decode(body).value_or(quor::FormData::Fields{});
    for (auto& [name, value] : fields) {
      if (name == "access_token" || name == "token") continue;
      shown += (shown.empty() ? "" : "&") + quor::FormData::Escape(name) + "=" + quor::FormData::Escape(value);
    }
    quor::Log::Info("Request to " + url + "\n" + shown);
  }
  quor::WebRequest::Options options;
  options.totalTimeout = settings.timeout;
  // A connect or I/O limit longer than the whole request's is lowered to it; a shorter one stays.
  options.connectTimeout = std::min(options.connectTimeout, settings.timeout);
  options.ioTimeout = std::min(options.ioTimeout, settings.timeout);
  auto request = quor::WebRequest::Post(url, body,
                                        {{"Content-Type", "application/x-www-form-urlencoded"},
                                         {"X-SIGNATURE", Sign(settings.signingKey, body)}},
                                        options);
  std::erase_if(sent_, [](const std::weak_ptr<quor::WebRequest>& w) { return w.expired(); });
  sent_.push_back(request);
  return request;
}

// An empty header is no token: a server that loses its token does not take the player's.
void PositionServer::StoreToken(const quor::WebRequest& answer) {
  const auto token = answer.ResponseHeader("token");
  if (token && !token->empty()) SaveGame::Instance().SetPositionServerToken(*token);
}

// Posts only while no token is stored and a server is configured. The callback runs after success,
// failure or no request at all, so a caller can chain its next step on it; Registering is still
// true during that call.
quor::Routine PositionServer::RegisterRoutine(std::function<void()> callback) {
  Registering = true;
  if (SaveGame::Instance().PositionServerToken().empty() && Configured()) {
    const auto answer = Post("/register", {});
    while (!answer->IsDone()) co_await quor::NextFrame();
    if (!answer->IsError()) {
      if (debugRequests) quor::Log::Info(answer->Text());
      StoreToken(*answer);
    } else {
      quor::Log::Error("PositionServer.Register error: " + answer->Error() + "\n" + answer->Text());
    }
  }
  if (callback) callback();
  Registering = false;
}

void PositionServer::SendPosition() {
  if (!LoggedIn() || !Configured()) return;
  SaveGame& save = SaveGame::Instance();
  StartRoutine(UpdateRoutine({Tarvik::Facebook::Instance().Me->Id, save.MaxLanderPlatform(), save.CurrentCharacter(), {}, {}}));
}

// The record is taken by value because the routine outlives the caller's temporary across its
// waits. Its Id is not sent from here: Body adds the user itself.
quor::Routine PositionServer::UpdateRoutine(PlayerPosition record) {
  FormFields own{{"position", std::to_string(record.Position)}, {"character", record.Character}};
  if (!record.PushId.empty()) own.emplace_back("push_id", record.PushId);
  const auto answer = Post("/update", own);
  while (!answer->IsDone()) co_await quor::NextFrame();
  StoreToken(*answer);
}

void PositionServer::UpdateFriends() {
  if (!LoggedIn() || !Configured()) return;
  const quor::DateTime now = quor::DateTime::Now();
  // The period runs from the start of the last request, whatever came of it: with one started at
  // 12:00:00 and a period of one minute, 12:00:59 is refused and 12:01:00 goes through.
  if (lastUpdateFriends && now < *lastUpdateFriends + updateFriendPeriod) return;
  const std::vector<std::string> ids = Tarvik::Facebook::Instance().FriendsIds();
  if (ids.empty()) return;
  // Set only once there are ids to ask for, so an empty friends list does not use up the period.
  lastUpdateFriends = now;
  StartRoutine(FriendsRoutine(ids));
}

quor::Routine PositionServer::FriendsRoutine(std::vector<std::string> ids) {
  UpdatingFriends = true;
  std::string joined;
  for (const std::string& id : ids) joined += (joined.empty() ? "" : ",") + id;
  const auto answer = Post("/friends", {{"friends", joined}});
  while (!answer->IsDone()) co_await quor::NextFrame();

  if (answer->IsError()) {
    // A server that is down or slow says nothing about the token or the friends: both stay.
    // One that turns the token down is heard, and the next registration asks for a new one.
    const bool rejected = answer->Status() == 401 || answer->Status() == 403;
    if (rejected) SaveGame::Instance().SetPositionServerToken("");
    quor::Log::Error("PositionServer.Friends error: " + answer->Error() + (rejected ? "; the token is dropped" : ""));
    UpdatingFriends = false;
    co_return;
  }
  if (debugRequests) quor::Log::Info(answer->Text());
  std::string error;
  // Checks for the instance again, because frames may have passed since UpdateFriends saw it.
  const auto nameOf = [](const std::string& id) {
    return Tarvik::Facebook::HasInstance() ? Tarvik::Facebook::Instance().GetFriendName(id) : std::string();
  };
  std::vector<PlayerPosition> list = DecodeFriends(answer->Text(), nameOf, error);
  // The token is taken only from an answer whose records decoded to the end.
  if (error.empty()) StoreToken(*answer);
  else quor::Log::Error("Exception decoding friends list: " + error);
  OnFriends(std::move(list));
  UpdatingFriends = false;
}

std::vector<PositionServer::PlayerPosition> PositionServer::DecodeFriends(
    const std::string& body, const std::function<std::string(const std::string&)>& nameOf, std::string& error) {
  std::vector<PlayerPosition> list;
  error.clear();
  // The false argument makes parse return a discarded value on bad text instead of throwing.
  const Json doc = Json::parse(body, nullptr, false);
  if (doc.is_discarded()) {
    error = "the answer is not JSON";
    return list;
  }
  if (!doc.is_array()) {
    error = "the answer is not a list";
    return list;
  }
  // Member and Decimal throw on the first bad record, which ends the loop with the earlier ones
  // kept. Of three records whose second has position "7x", the list holds one. The position must
  // be a JSON string; a bare number 7 stops decoding too.
  try {
    for (const Json& record : doc) {
      if (!record.is_object()) throw std::runtime_error("a record is not an object");
      PlayerPosition p;
      p.Id = Member(record, "id", false);
      p.Position = Decimal(Member(record, "position", false));
      p.Character = Member(record, "character", true);
      p.PushId = Member(record, "push_id", true);
      p.Name = nameOf ? nameOf(p.Id) : std::string();
      list.push_back(std::move(p));
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  return list;
}

void PositionServer::OnFriends(std::vector<PlayerPosition> list) {
  FriendsList = std::move(list);
  if (FriendsRankingView* ranking = FriendsRankingView::Find()) ranking->UpdateFriends();
}

// Without a token the next RegisterRoutine asks for one, and without a last time the next
// UpdateFriends is not held back by the period.
void PositionServer::UnRegister() {
  SaveGame::Instance().SetPositionServerToken("");
  lastUpdateFriends.reset();
}
