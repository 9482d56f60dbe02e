#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/FacebookSdk.h"
#include "platform/services/Services.h"

namespace quor {

// The stand-in for the Facebook SDK. The account it answers for is a fixture in
// "services/facebook.json": "me" ({"id", "name"}), "friends" ([{"id", "name"}...]), "token"
// (the access token's text), "graphApiBase" (where pictures come from), and the knobs below.
// A sign-in is kept across runs in "services/facebook-session.json" until signing out.
class FacebookService {
 public:
  // How a start or a sign-in ends: done, cancelled by the player, failed, or never.
  enum class Outcome { Ok, Cancel, Error, Never };

  struct Settings {
    Outcome init = Outcome::Ok;
    Outcome login = Outcome::Ok;
    // A sign-in kept from an earlier run, whatever the session file says.
    bool session = false;
    // Graph queries that fail ("/me", "/me/friends").
    std::vector<std::string> failQueries;
    nlohmann::json me = {{"id", "10001"}, {"name", "Player"}};
    nlohmann::json friends = nlohmann::json::array();
    std::string token = "local-access-token";
    std::string graphApiBase;
    // Frames before an answer.
    int delayFrames = 1;
  };

  explicit FacebookService(Services& hub);

  Settings settings;
  CallJournal calls;

  bool IsInitialized() const { return initialized_; }
  void Init(std::function<void()> onInitComplete);
  bool IsLoggedIn() const { return loggedIn_; }
  void LogIn(const std::vector<std::string>& permissions, std::function<void(const fb::Result&)> callback);
  void LogOut();
  void API(const std::string& query, std::function<void(const fb::Result&)> callback);
  std::optional<fb::AccessToken> CurrentAccessToken() const;
  void AppRequest(const std::string& message, const std::vector<std::string>& to, const std::string& title,
                  std::function<void(const fb::Result&)> callback);

 private:
  void Answer(std::function<void(const fb::Result&)> callback, fb::Result result);
  void KeepSession(bool loggedIn);

  Services& hub_;
  bool initialized_ = false;
  bool loggedIn_ = false;
};

}  // namespace quor
