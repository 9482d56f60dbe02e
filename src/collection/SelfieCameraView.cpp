/*
 * Registers the overlay as a component and hands its button to the field visitor after the base
 * class's fields.
 */
#include "collection/SelfieCameraView.h"

#include "interface/GuiButton.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

QUOR_COMPONENT(SelfieCameraView);

void SelfieCameraView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("TakePictureButton", TakePictureButton);
}
