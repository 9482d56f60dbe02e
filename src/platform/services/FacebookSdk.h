#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The game's view of the Facebook SDK: start, sign-in with read permissions, Graph
// requests, the access token and app requests. Each call goes to the running engine's
// stand-in and answers on the main thread.
namespace quor::fb {

struct Result {
  // Empty on success.
  std::string Error;
  bool Cancelled = false;
  std::string RawResult;
  nlohmann::json ResultDictionary;
};

struct AccessToken {
  std::string TokenString;
  std::string UserId;
};

bool IsInitialized();
void Init(std::function<void()> onInitComplete);
bool IsLoggedIn();
void LogInWithReadPermissions(const std::vector<std::string>& permissions, std::function<void(const Result&)> callback);
void LogOut();
// A Graph API GET request ("/me", "/me/friends").
void API(const std::string& query, std::function<void(const Result&)> callback);
std::optional<AccessToken> CurrentAccessToken();
void AppRequest(const std::string& message, const std::vector<std::string>& to, const std::string& data,
                const std::string& title, std::function<void(const Result&)> callback);
// Where profile pictures are asked for, ending in "/"; empty when none is configured.
std::string GraphApiBase();

}  // namespace quor::fb
