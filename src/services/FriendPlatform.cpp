/*
 * Keeps one friend's entry and shows it as a marker: ShowFriend fills the view, and a tap hands
 * the stored entry on to FriendPlatformMessage.
 */
#include "services/FriendPlatform.h"

#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiTrack.h"
#include "interface/GuiViews.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "services/Facebook.h"
#include "services/FriendPlatformMessage.h"
#include "services/ViewRegistry.h"

QUOR_COMPONENT(FriendPlatform);

void FriendPlatform::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("Picture", Picture);
  f("Button", Button);
  f("Track", Track);
}

FriendPlatform* FriendPlatform::Find() {
  GuiViews* views = Gui::Views();
  // Without a registry, both the registry and the slot are passed as null.
  return RegisteredView<FriendPlatform>(views, views ? &views->FriendPlatform : nullptr);
}

void FriendPlatform::OnWake() {
  GuiView::OnWake();
  if (GuiViews* views = Gui::Views()) Register(*views, views->FriendPlatform, *this);
}

void FriendPlatform::OnBegin() {
  GuiView::OnBegin();
  quor::Ref<FriendPlatform> self(this);
  if (Button) Button->Click = [self] {
    if (!self) return;
    if (FriendPlatformMessage* message = FriendPlatformMessage::Find()) message->ShowFriend(self->Friend);
  };
}

void FriendPlatform::ShowFriend(const PositionServer::PlayerPosition& entry) {
  // Stored before the view is shown, because the click handler reads Friend at the time of the
  // tap.
  Friend = entry;
  ShowAnimated();
  // The marker does not wait for the picture, which the routine sets on the renderer some frames
  // later.
  if (Tarvik::Facebook::HasInstance()) StartRoutine(Tarvik::Facebook::LoadUserImage(entry.Id, Picture));
}
