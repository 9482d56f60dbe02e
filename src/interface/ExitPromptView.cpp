/*
 * Wires the two buttons of the quit prompt and lets the back key stand in for "No" by running that
 * button's own click handler.
 */
#include "interface/ExitPromptView.h"

#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "platform/app/Application.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

QUOR_COMPONENT(ExitPromptView);

void ExitPromptView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("NoButton", NoButton);
  f("YesButton", YesButton);
}

void ExitPromptView::OnBegin() {
  if (GuiButton* no = NoButton.Get()) no->Click = [this] { HideAnimated(); };
  if (GuiButton* yes = YesButton.Get()) yes->Click = [] { quor::Application::Quit(); };
}

void ExitPromptView::ShowAnimated() {
  Show();
  Play("Intro", [this] {
    if (Gui* gui = Gui::Instance()) gui->UpdateFocus(YesButton.Get());
  });
}

bool ExitPromptView::OnMenuButton() {
  // While closed or already hiding, the key is passed on; otherwise it is used up, even without a
  // button to click.
  if (!Open()) return false;
  if (GuiButton* no = NoButton.Get(); no && no->Click) no->Click();
  return true;
}

bool ExitPromptView::HandlesMenuButton() { return Open(); }
