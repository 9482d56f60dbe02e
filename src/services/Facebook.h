#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SingletonComponent.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace quor {
class Renderer;
}

namespace Tarvik {

// The player's Facebook account: starts the SDK, signs in on demand with the public profile
// and the friends list, reads "/me" and "/me/friends", then registers with the position
// server; and serves profile pictures from a cache under the data folder.
//
// User ids come from outside (the SDK, the position server) and end up in file names and
// addresses, so only ids made of decimal digits are used for pictures; anything else is
// refused. A picture is cached only once its bytes decode, so a broken download is never
// kept.
class Facebook : public SingletonComponent<Facebook> {
 public:
  enum class ApiState { Uninitialized = 0, Initialized = 1, LoggedIn = 2, Unrecoverable = 3 };

  struct User {
    std::string Name;
    std::string Id;
  };

  ApiState State = ApiState::Uninitialized;
  // Kept after signing out.
  std::optional<User> Me;
  std::vector<User> Friends;
  // Real seconds to wait for the SDK's start and for a Graph answer; the sign-in waits
  // SignInTimeout (the player may take a while in its dialog). Past them the step counts
  // as failed, so no busy overlay waits for ever.
  float SdkTimeout = 30.0f;
  float SignInTimeout = 180.0f;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;

  std::vector<std::string> FriendsIds() const;
  quor::Routine LoginCoroutine();
  void Logout();
  std::string GetFriendName(const std::string& id) const;
  const User* GetFriend(const std::string& id) const;
  // Puts the user's picture on the renderer's own material as its main texture.
  static quor::Routine LoadUserImage(std::string userId, quor::Ref<quor::Renderer> renderer);
  void InviteFriends() {}
  // An app request to one friend about a platform; nothing calls it.
  void SendRequest(const std::string& friendId, int platform);

  // A Facebook user id as pictures take it: one to twenty decimal digits.
  static bool ValidUserId(std::string_view id);
  // The picture cache's folder, ending in "/".
  static std::string CacheFolder();
  // Where the picture of a valid id is asked for; empty when no Graph address is set.
  static std::string PictureUrl(const std::string& userId);

 private:
  quor::Routine InitRoutine();
  quor::Routine BasicData();
  void StartRegistration();
};

}  // namespace Tarvik
