/*
 * Registers the selfie marker as a component and adds one reference to GuiView's fields.
 */
#include "collection/SelfieArea.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(SelfieArea);

void SelfieArea::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("TutorialReference", TutorialReference);
}
