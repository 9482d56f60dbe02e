/*
 * Registers the number and keep flag of a generated object as a component with named fields.
 */
#include "world/PrefabGeneratorInstance.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

QUOR_COMPONENT(PrefabGeneratorInstance);

void PrefabGeneratorInstance::Fields(quor::FieldVisitor& f) {
  f("Index", Index);
  f("KeepAlive", KeepAlive);
}
