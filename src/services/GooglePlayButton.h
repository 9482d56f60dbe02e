#pragma once

#include "interface/GuiButton.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace quor {
class Object;
}

// The platform menu's games-account button: signs out while signed in, else signs in and
// loads the cloud copy; either way the menu closes. The sign-in runs on the account's
// manager, not on the button, because closing the menu deactivates the button and every
// routine it hosts.
class GooglePlayButton : public GuiButton {
 public:
  // Shown while signed out, and while signed in.
  quor::Ref<quor::Object> Login;
  quor::Ref<quor::Object> Logout;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void ShowAnimated() override;
  void OnClick();

 private:
  // Touch off for as long as the sign-in and load run; back on if the button still exists.
  static quor::Routine SignIn(quor::Ref<GooglePlayButton> button);
};
