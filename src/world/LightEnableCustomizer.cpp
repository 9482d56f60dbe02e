/*
 * Switches the light beside it off only when a look exists and brings its own; no look means on.
 */
#include "world/LightEnableCustomizer.h"

#include "platform/render/Light.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"
#include "world/WorldCustomizer.h"

QUOR_COMPONENT(LightEnableCustomizer);

void LightEnableCustomizer::Apply() {
  if (auto* target = GetComponent<quor::Light>()) target->SetEnabled(!Look() || !Look()->CustomLight);
}
