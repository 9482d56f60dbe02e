/*
 * Sets its object's active state from the Android flag when the component begins.
 */
#include "world/PlatformEnable.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(PlatformEnable);

void PlatformEnable::Fields(quor::FieldVisitor& f) { f("Android", Android); }

void PlatformEnable::OnBegin() {
  GetObject().SetActive(Android);
}
