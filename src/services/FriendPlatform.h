#pragma once

#include "interface/GuiView.h"
#include "platform/scene/Ref.h"
#include "services/PositionServer.h"

namespace quor {
class Renderer;
}
class GuiButton;
class GuiTrack;

// A friend's marker over the platform they stand on: their picture, which opens the message
// about them when tapped. The platform hides it once the player is signed out.
class FriendPlatform : public GuiView {
 public:
  quor::Ref<quor::Renderer> Picture;
  quor::Ref<GuiButton> Button;
  quor::Ref<GuiTrack> Track;
  // The friend it shows.
  PositionServer::PlayerPosition Friend;

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void OnBegin() override;
  // Shows the marker for a friend, their picture loading into it.
  void ShowFriend(const PositionServer::PlayerPosition& entry);

  // The registry's marker, found (and registered) when needed; none without one.
  static FriendPlatform* Find();
};
