#pragma once

#include "interface/GuiView.h"
#include "platform/scene/Ref.h"
#include "services/PositionServer.h"

namespace quor {
class Renderer;
}
class GuiButton;
class TextSource;

// The message about a friend whose marker was tapped: their name and picture; either
// button closes it.
class FriendPlatformMessage : public GuiView {
 public:
  quor::Ref<TextSource> NameText;
  quor::Ref<quor::Renderer> Picture;
  quor::Ref<GuiButton> YesButton;
  quor::Ref<GuiButton> NoButton;

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void OnBegin() override;
  void ShowFriend(const PositionServer::PlayerPosition& entry);

  // The registry's message, found (and registered) when needed; none without one.
  static FriendPlatformMessage* Find();
};
