/*
 * Switches the object's audio source on unless a look is set and has CustomAmbient; without a
 * source, nothing happens.
 */
#include "world/AmbientEnableCustomizer.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"
#include "world/WorldCustomizer.h"

QUOR_COMPONENT(AmbientEnableCustomizer);

void AmbientEnableCustomizer::Apply() {
  if (auto* target = GetComponent<quor::AudioSource>()) target->SetEnabled(!Look() || !Look()->CustomAmbient);
}
