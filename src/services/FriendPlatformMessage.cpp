/*
 * Shows one friend's name and picture in a message whose two buttons do the same thing.
 * FriendPlatform reaches it through Find and passes the entry to ShowFriend; the entry itself is
 * not kept.
 */
#include "services/FriendPlatformMessage.h"

#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "interface/TextSource.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "services/Facebook.h"
#include "services/ViewRegistry.h"

QUOR_COMPONENT(FriendPlatformMessage);

void FriendPlatformMessage::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("NameText", NameText);
  f("Picture", Picture);
  f("YesButton", YesButton);
  f("NoButton", NoButton);
}

FriendPlatformMessage* FriendPlatformMessage::Find() {
  GuiViews* views = Gui::Views();
  return RegisteredView<FriendPlatformMessage>(views, views ? &views->FriendPlatformMessage : nullptr);
}

void FriendPlatformMessage::OnWake() {
  GuiView::OnWake();
  if (GuiViews* views = Gui::Views()) Register(*views, views->FriendPlatformMessage, *this);
}

void FriendPlatformMessage::OnBegin() {
  GuiView::OnBegin();
  quor::Ref<FriendPlatformMessage> self(this);
  // One handler is copied to both buttons; it tests its reference, so a late click on a view that
  // is gone does nothing.
  const auto close = [self] {
    if (self) self->HideAnimated();
  };
  if (YesButton) YesButton->Click = close;
  if (NoButton) NoButton->Click = close;
}

void FriendPlatformMessage::ShowFriend(const PositionServer::PlayerPosition& entry) {
  // The name is set before the view appears, while the picture follows once its routine has loaded
  // it.
  if (NameText) NameText->SetString("Name", entry.Name);
  ShowAnimated();
  if (Tarvik::Facebook::HasInstance()) StartRoutine(Tarvik::Facebook::LoadUserImage(entry.Id, Picture));
}
