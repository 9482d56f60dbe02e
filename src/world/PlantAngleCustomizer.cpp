/*
 * Copies the look's plant angle factor into the generator on the same object; without a look the
 * factor is 1.
 */
#include "world/PlantAngleCustomizer.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"
#include "world/PrefabGenerator.h"
#include "world/WorldCustomizer.h"

QUOR_COMPONENT(PlantAngleCustomizer);

void PlantAngleCustomizer::Apply() {
  if (auto* generator = GetComponent<PrefabGenerator>()) generator->MaxAngleFactor = Look() ? Look()->PlantAngleFactor : 1.0f;
}
