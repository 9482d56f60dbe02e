/*
 * Turns the callbacks of the Facebook SDK into routines: each request gets a shared Pending that
 * its callback fills, and WaitFor polls it once a frame up to a limit. OnBegin starts InitRoutine;
 * that routine and LoginCoroutine both go on to BasicData once the account is signed in, and
 * BasicData fills Me and Friends and then starts the registration with the position server. State
 * records how far this has come, and LoginCoroutine and Logout act on it. Profile pictures take a
 * path of their own through LoadUserImage, which is static and touches none of the account's
 * state.
 */
#include "services/Facebook.h"

#include <memory>

#include "interface/ScriptLocalization.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/net/FormData.h"
#include "platform/net/WebRequest.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/FacebookSdk.h"
#include "platform/storage/Files.h"
#include "services/PositionServer.h"

QUOR_COMPONENT(Tarvik::Facebook);

namespace Tarvik {
namespace {

// A cancelled request is a failure without a log line; an error is logged and fails too.
bool Succeeded(const quor::fb::Result& result) {
  if (!result.Error.empty()) quor::Log::Error("Facebook error: " + result.Error);
  return result.Error.empty() && !result.Cancelled;
}

// A user from a Graph record; none when "name" or "id" is missing or not a text.
std::optional<Facebook::User> UserOf(const nlohmann::json& record) {
  if (!record.is_object()) return std::nullopt;
  const auto name = record.find("name");
  const auto id = record.find("id");
  if (name == record.end() || id == record.end() || !name->is_string() || !id->is_string()) return std::nullopt;
  return Facebook::User{name->get<std::string>(), id->get<std::string>()};
}

// One SDK answer that a routine waits for.
struct Pending {
  // Shared between the routine and the SDK callback, so a callback that comes after the time-out
  // still has somewhere to write.
  bool done = false;
  quor::fb::Result result;
};

// Waits for an answer, at most `seconds` of real time; false when none came.
quor::Routine WaitFor(std::shared_ptr<Pending> pending, double seconds, const char* what) {
  // Unscaled time, so slowing or pausing the game's clock does not stretch the wait. Called at 100
  // s with a limit of 30, it gives up at 130.
  const double deadline = quor::Time::UnscaledElapsed() + seconds;
  while (!pending->done && quor::Time::UnscaledElapsed() < deadline) co_await quor::NextFrame();
  if (!pending->done) {
    quor::Log::Error(std::string("Facebook did not answer ") + what + " in time; going on without it");
    // A time-out is recorded as an error in the result, so callers need no test of their own:
    // Succeeded turns it down like an error from the SDK.
    pending->done = true;
    pending->result.Error = "no answer";
  }
}

// Replaces each "{Platform}" in the text: for platform 120, "Meet me on {Platform}" becomes "Meet
// me on 120". The search resumes where the digits were put, and digits cannot form the key again,
// so the loop ends.
std::string WithPlatform(std::string text, int platform) {
  const std::string key = "{Platform}";
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
    text.replace(at, key.size(), std::to_string(platform));
  }
  return text;
}

}  // namespace

void Facebook::Fields(quor::FieldVisitor& f) {
  f("SdkTimeout", SdkTimeout);
  f("SignInTimeout", SignInTimeout);
}

void Facebook::OnBegin() {
  SingletonComponent::OnBegin();
  StartRoutine(InitRoutine());
}

quor::Routine Facebook::InitRoutine() {
  if (!quor::fb::IsInitialized()) {
    auto started = std::make_shared<Pending>();
    quor::fb::Init([started] { started->done = true; });
    co_await WaitFor(started, SdkTimeout, "its start");
    // The SDK itself is asked, not the Pending, which is marked done after a time-out as well.
    if (!quor::fb::IsInitialized()) {
      State = ApiState::Unrecoverable;
      co_return;
    }
    State = ApiState::Initialized;
  }
  // An account the SDK already holds as signed in needs no dialog; its data is read straight away.
  if (!quor::fb::IsLoggedIn()) co_return;
  State = ApiState::LoggedIn;
  co_await BasicData();
}

quor::Routine Facebook::LoginCoroutine() {
  if (State == ApiState::LoggedIn) co_return;
  auto login = std::make_shared<Pending>();
  quor::fb::LogInWithReadPermissions({"public_profile", "user_friends"}, [login](const quor::fb::Result& r) {
    login->result = r;
    login->done = true;
  });
  co_await WaitFor(login, SignInTimeout, "the sign-in");
  if (Succeeded(login->result)) State = ApiState::LoggedIn;
  // Tests State rather than the result, so a sign-in that InitRoutine found during the wait leads
  // to the data as well.
  if (State == ApiState::LoggedIn) co_await BasicData();
}

// Sends both requests before waiting for either, so they run side by side. The waits follow one
// another, so with SdkTimeout at 30 the worst case is about 60 seconds. A request that fails
// leaves the earlier Me or Friends as it was.
quor::Routine Facebook::BasicData() {
  auto me = std::make_shared<Pending>();
  auto friends = std::make_shared<Pending>();
  quor::fb::API("/me", [me](const quor::fb::Result& r) {
    me->result = r;
    me->done = true;
  });
  quor::fb::API("/me/friends", [friends](const quor::fb::Result& r) {
    friends->result = r;
    friends->done = true;
  });
  co_await WaitFor(me, SdkTimeout, "\"/me\"");
  co_await WaitFor(friends, SdkTimeout, "\"/me/friends\"");

  if (Succeeded(me->result)) {
    quor::Log::Info(me->result.RawResult);
    if (auto user = UserOf(me->result.ResultDictionary)) {
      Me = *user;
      quor::Log::Info("Facebook me: " + Me->Name);
    }
  }
  if (Succeeded(friends->result)) {
    // Built aside and moved in whole. An answer without a "data" array therefore empties Friends,
    // while a failed request does not reach this point.
    std::vector<User> list;
    const nlohmann::json& data = friends->result.ResultDictionary;
    if (data.is_object() && data.contains("data") && data["data"].is_array()) {
      // An entry without a name or an id ends the list there.
      for (const nlohmann::json& record : data["data"]) {
        auto user = UserOf(record);
        if (!user) break;
        list.push_back(*user);
      }
    }
    Friends = std::move(list);
  }
  if (Me && !Me->Id.empty()) StartRegistration();
}

// The routine runs on the server object, not on this one, and the callback checks its reference
// because the server may be gone by then. The position is sent before the friends are asked for.
void Facebook::StartRegistration() {
  if (!PositionServer::HasInstance()) return;
  PositionServer& server = PositionServer::Instance();
  quor::Ref<PositionServer> ref(&server);
  server.StartRoutine(server.RegisterRoutine([ref] {
    if (!ref) return;
    ref->SendPosition();
    ref->UpdateFriends();
  }));
}

void Facebook::Logout() {
  if (State != ApiState::LoggedIn) return;
  quor::fb::LogOut();
  // Back to Initialized, which lets LoginCoroutine run again; it returns at once while State is
  // LoggedIn.
  State = ApiState::Initialized;
  if (PositionServer::HasInstance()) PositionServer::Instance().UnRegister();
}

std::vector<std::string> Facebook::FriendsIds() const {
  std::vector<std::string> ids;
  for (const User& u : Friends) ids.push_back(u.Id);
  return ids;
}

// The pointer goes into Friends and is valid only until BasicData replaces that list, so do not
// keep it across frames.
const Facebook::User* Facebook::GetFriend(const std::string& id) const {
  for (const User& u : Friends) {
    if (u.Id == id) return &u;
  }
  return nullptr;
}

std::string Facebook::GetFriendName(const std::string& id) const {
  const User* u = GetFriend(id);
  return u ? u->Name : std::string();
}

void Facebook::SendRequest(const std::string& friendId, int platform) {
  quor::fb::AppRequest(WithPlatform(ScriptLocalization::FacebookRequestMessage(), platform), {friendId}, {},
                       WithPlatform(ScriptLocalization::FacebookRequestTitle(), platform), nullptr);
}

bool Facebook::ValidUserId(std::string_view id) {
  if (id.empty() || id.size() > 20) return false;
  for (char c : id) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string Facebook::CacheFolder() { return quor::Paths::PersistentData() + "/profilecache/"; }

std::string Facebook::PictureUrl(const std::string& userId) {
  const std::string base = quor::fb::GraphApiBase();
  // Refuses the id here too, since callers can reach this without going through LoadUserImage.
  if (base.empty() || !ValidUserId(userId)) return {};
  return base + quor::FormData::EscapePathPart(userId) + "/picture?width=128&height=128";
}

// The arguments are taken by value because the routine outlives the call that started it. A cached
// picture and a fresh one go through the same download and decoding; only the source address
// differs.
quor::Routine Facebook::LoadUserImage(std::string userId, quor::Ref<quor::Renderer> renderer) {
  if (!ValidUserId(userId)) {
    quor::Log::Warning("Not loading the picture of a user whose id is not a number");
    co_return;
  }
  const std::string folder = CacheFolder();
  quor::Files::CreateDirectories(folder);
  const std::string file = folder + userId;
  const bool cached = quor::Files::Exists(file);
  const std::string source = cached ? "file://" + file : PictureUrl(userId);
  if (source.empty()) co_return;

  const std::shared_ptr<quor::WebRequest> download = quor::WebRequest::Get(source);
  while (!download->IsDone()) co_await quor::NextFrame();
  if (download->IsError()) {
    quor::Log::Warning("No picture for " + userId + ": " + download->Error());
    co_return;
  }

  const std::vector<uint8_t> bytes = download->Bytes();
  auto picture = std::make_shared<quor::Texture2D>(1, 1);
  std::string error;
  if (!picture->LoadImage(bytes, error)) {
    quor::Log::Warning("The picture of " + userId + " is not one we can show (" + error + ")");
    // A cached file that no longer decodes is dropped, so the next load asks again.
    if (cached) quor::Files::Delete(file);
    co_return;
  }
  // Written before the renderer is checked, so a picture whose renderer has gone meanwhile is
  // still cached. A failed write only costs the cache entry; the picture is shown all the same.
  if (!cached && !quor::Files::WriteAtomic(file, bytes)) quor::Log::Warning("Cannot keep the picture of " + userId);
  if (!renderer) co_return;
  if (auto material = renderer->GetMaterial()) material->SetMainTexture(picture);
}

}  // namespace Tarvik
