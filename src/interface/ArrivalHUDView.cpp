/*
 * Chooses the marker's prompt once, at start: the word for clicking on a TV, the word for tapping
 * elsewhere. Without a text reference it does nothing.
 */
#include "interface/ArrivalHUDView.h"

#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiTrack.h"
#include "interface/ScriptLocalization.h"
#include "interface/TextSource.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

QUOR_COMPONENT(ArrivalHUDView);

void ArrivalHUDView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("Button", Button);
  f("Track", Track);
  f("TapText", TapText);
}

void ArrivalHUDView::OnBegin() {
  if (TextSource* text = TapText.Get()) text->SetText(Gui::TV() ? ScriptLocalization::Click() : ScriptLocalization::Tap());
}
