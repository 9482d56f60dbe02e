#include "world/PlaySoundOnParticleEmit.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "world/PlatformLinks.h"

QUOR_COMPONENT(PlaySoundOnParticleEmit);

void PlaySoundOnParticleEmit::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("ParticleSystem", ParticleSystem);
  f("Source", Source);
}

void PlaySoundOnParticleEmit::OnFrame() {
  Component::OnFrame();
  if (!ParticleSystem || !PlatformLinks::Particles.ParticleCount) return;
  const int count = PlatformLinks::Particles.ParticleCount(*ParticleSystem);
  if (count > previousCount_ && Source) Source->Play();
  previousCount_ = count;
}
