/*
 * Shows the marker and chains its loop to the end of the intro.
 */
#include "interface/SuppliesArrivalMessageView.h"

#include "interface/GuiTrack.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

QUOR_COMPONENT(SuppliesArrivalMessageView);

void SuppliesArrivalMessageView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("Track", Track);
}

void SuppliesArrivalMessageView::ShowAnimated() {
  Show();
  // Put in place before the intro starts, so the animation does not begin at the previous target.
  if (GuiTrack* track = Track.Get()) track->JumpToTarget();
  if (HasSequence("Intro")) Play("Intro", [this] { if (HasSequence("Loop")) Play("Loop"); });
}
