/*
 * Exposes the death mode and sound to the field visitor.
 */
#include "world/Floor.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

QUOR_COMPONENT(Floor);

void Floor::Fields(quor::FieldVisitor& f) {
  f("DeathMode", DeathMode);
  f("SFX", SFX);
}
