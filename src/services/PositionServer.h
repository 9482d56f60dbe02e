#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/SingletonComponent.h"
#include "platform/app/DateTime.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Fields.h"

namespace quor {
class WebRequest;
}

// The client of the game's position server: registers the Facebook player once and keeps
// the server's token, reports the best platform after landings and fetches the friends'
// positions for the ranking. Every request is a form post signed with HMAC-SHA1 over the
// exact body bytes it sends.
//
// The server's address and signing key are settings ("services/position-server.json" in
// the data folder: "baseAddress", "signingKey", "platform", "device"); without them the
// client sends nothing. The address must be https, except on the loopback interface. Every
// request ends within its time-out. A server that fails or times out keeps the token and
// the friends list as they were: only a server that rejects the token (401, 403) clears it.
class PositionServer : public SingletonComponent<PositionServer> {
 public:
  struct PlayerPosition {
    std::string Id;
    int32_t Position = 0;
    std::string Character;
    std::string Name;
    std::string PushId;
  };

  struct Settings {
    std::string baseAddress;
    std::string signingKey;
    std::string platform;
    std::string device = "Desktop";
    // Seconds for one whole request.
    double timeout = 15.0;

    // An address and a key: the client may talk to a server.
    bool Complete() const { return !baseAddress.empty() && !signingKey.empty(); }
  };

  using FormFields = std::vector<std::pair<std::string, std::string>>;

  bool debugRequests = false;
  quor::TimeSpan updateFriendPeriod = quor::TimeSpan::FromMinutes(1);
  // Local time the last friends request started; none: never.
  std::optional<quor::DateTime> lastUpdateFriends;
  std::vector<PlayerPosition> FriendsList;
  bool Registering = false;
  bool UpdatingFriends = false;

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;

  bool LoggedIn() const;
  quor::Routine RegisterRoutine(std::function<void()> callback);
  void SendPosition();
  void UpdateFriends();
  void OnFriends(std::vector<PlayerPosition> list);
  void UnRegister();

  // Read at wake; tests set their own.
  Settings settings;
  bool Configured() const { return settings.Complete(); }
  // Requests sent and not answered yet.
  int RequestsInFlight() const;
  static Settings ReadSettings();
  // The signed body of a request: its own fields, then the common ones.
  std::string Body(const FormFields& own) const;
  static std::string Sign(const std::string& key, const std::string& body);
  // The records of a "/friends" answer, in order, up to the first one that does not
  // decode; `error` says why decoding stopped (empty when it did not).
  static std::vector<PlayerPosition> DecodeFriends(const std::string& body, const std::function<std::string(const std::string&)>& nameOf,
                                                   std::string& error);
  // https, or http on the loopback interface.
  static bool AcceptableAddress(const std::string& baseAddress);

 private:
  std::shared_ptr<quor::WebRequest> Post(const std::string& path, const FormFields& own);
  void StoreToken(const quor::WebRequest& answer);
  quor::Routine UpdateRoutine(PlayerPosition record);
  quor::Routine FriendsRoutine(std::vector<std::string> ids);

  std::vector<std::weak_ptr<quor::WebRequest>> sent_;
};
