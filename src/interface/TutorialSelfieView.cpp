/*
 * Ties the Dismiss button to hiding the hint and hands it the focus at every showing.
 */
#include "interface/TutorialSelfieView.h"

#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiTrack.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

QUOR_COMPONENT(TutorialSelfieView);

void TutorialSelfieView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("Track", Track);
  f("Dismiss", Dismiss);
}

void TutorialSelfieView::OnBegin() {
  GuiView::OnBegin();
  if (GuiButton* dismiss = Dismiss.Get()) dismiss->Click = [this] { HideAnimated(); };
}

void TutorialSelfieView::ShowAnimated() {
  GuiView::ShowAnimated();
  // Comes after the base has shown the view, so the focus goes to a button already on screen.
  if (Gui* gui = Gui::Instance()) gui->UpdateFocus(Dismiss.Get());
}
