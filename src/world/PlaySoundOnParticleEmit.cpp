/*
 * Plays the source when the particle count has risen since the last frame: 5 to 8 plays it once, 8
 * to 6 not at all.
 */
#include "world/PlaySoundOnParticleEmit.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(PlaySoundOnParticleEmit);

void PlaySoundOnParticleEmit::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("ParticleSystem", ParticleSystem);
  f("Source", Source);
}

void PlaySoundOnParticleEmit::OnFrame() {
  if (!ParticleSystem) return;
  const int count = ParticleSystem->ParticleCount();
  if (count > previousCount_ && Source) Source->Play();
  // Stored after a fall too, so the next rise is measured from the lower count.
  previousCount_ = count;
}
