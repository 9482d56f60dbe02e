/*
 * Decides whether the offer may appear at all, then turns its three buttons into a saved refusal,
 * a plain close or a sign-in. ShowAnimated can return without showing anything, so callers cannot
 * take the prompt as visible after it.
 */
#include "services/FacebookPlatformPrompt.h"

#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "interface/GuiTrack.h"
#include "platform/app/Application.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "services/FacebookLogin.h"
#include "services/ViewRegistry.h"

QUOR_COMPONENT(FacebookPlatformPrompt);

void FacebookPlatformPrompt::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("Track", Track);
  f("LaterButton", LaterButton);
  f("NeverButton", NeverButton);
  f("YesButton", YesButton);
}

void FacebookPlatformPrompt::OnWake() {
  GuiView::OnWake();
  if (GuiViews* views = Gui::Views()) Register(*views, views->FacebookPlatformPrompt, *this);
}

void FacebookPlatformPrompt::OnBegin() {
  GuiView::OnBegin();
  quor::Ref<FacebookPlatformPrompt> self(this);
  if (NeverButton) NeverButton->Click = [self] {
    if (self) self->Never();
  };
  if (LaterButton) LaterButton->Click = [self] {
    if (self) self->Later();
  };
  if (YesButton) YesButton->Click = [self] {
    if (self) self->Yes();
  };
}

void FacebookPlatformPrompt::ShowAnimated() {
  if (SaveGame::Instance().DisableFacebookPrompt()) return;
  const quor::RuntimePlatform platform = quor::Application::Platform();
  const bool signsIn = platform == quor::RuntimePlatform::Android || platform == quor::RuntimePlatform::IPhone ||
                       quor::Application::IsEditor();
  if (!signsIn) return;
  // Shows the view directly and plays "Intro" itself instead of calling the base ShowAnimated. The
  // focus moves to YesButton in the callback given to Play, which checks that the view and the
  // button still exist.
  Show();
  quor::Ref<FacebookPlatformPrompt> self(this);
  Play("Intro", [self] {
    if (!self || !self->YesButton) return;
    if (Gui* gui = Gui::Instance()) gui->UpdateFocus(self->YesButton.Get());
  });
}

void FacebookPlatformPrompt::Never() {
  SaveGame::Instance().SetDisableFacebookPrompt(true);
  HideAnimated();
}

// Saves nothing, so the next ShowAnimated can offer it again.
void FacebookPlatformPrompt::Later() { HideAnimated(); }

void FacebookPlatformPrompt::Yes() {
  // The sign-in runs on the game, so hiding the prompt right after does not stop it.
  FacebookLogin::Start(loginIn_);
  HideAnimated();
}
