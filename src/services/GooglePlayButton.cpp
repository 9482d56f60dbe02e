/*
 * Switches the player between signed in and signed out through GooglePlayManager, and shows
 * whichever of two objects fits the current state. OnBegin routes the click to OnClick, which
 * signs out at once or starts SignIn as a routine, then hides the platform menu without waiting
 * for the result.
 */
#include "services/GooglePlayButton.h"

#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "services/GooglePlayManager.h"

QUOR_COMPONENT(GooglePlayButton);

void GooglePlayButton::Fields(quor::FieldVisitor& f) {
  GuiButton::Fields(f);
  f("Login", Login);
  f("Logout", Logout);
}

void GooglePlayButton::OnBegin() {
  GuiButton::OnBegin();
  Click = [this] { OnClick(); };
}

// The choice is made afresh on each showing and not while the button stays visible; without a
// manager the player counts as signed out.
void GooglePlayButton::ShowAnimated() {
  GuiButton::ShowAnimated();
  const bool signedIn = GooglePlayManager::HasInstance() && GooglePlayManager::Instance().LoggedIn();
  if (quor::Object* o = Login.Get()) o->SetActive(!signedIn);
  if (quor::Object* o = Logout.Get()) o->SetActive(signedIn);
}

void GooglePlayButton::OnClick() {
  if (GooglePlayManager::HasInstance()) {
    GooglePlayManager& manager = GooglePlayManager::Instance();
    if (manager.LoggedIn()) {
      manager.Logout();
    } else {
      manager.StartRoutine(SignIn(quor::Ref<GooglePlayButton>(this)));
    }
  }
  if (GuiViews* views = Gui::Views()) {
    if (GuiView* menu = views->MenuPlatform.Get()) menu->HideAnimated();
  }
}

quor::Routine GooglePlayButton::SignIn(quor::Ref<GooglePlayButton> button) {
  if (GooglePlayButton* b = button.Get()) b->SetTouchEnabled(false);
  co_await GooglePlayManager::Instance().LoginAndLoad();
  // The reference is resolved again because the button may have been destroyed during the wait.
  if (GooglePlayButton* b = button.Get()) b->SetTouchEnabled(true);
}
