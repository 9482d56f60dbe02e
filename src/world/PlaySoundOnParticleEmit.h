#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// Plays a sound whenever its particle system emits new particles.
class PlaySoundOnParticleEmit : public quor::Component {
 public:
  quor::Ref<quor::ParticleSystem> ParticleSystem;
  quor::Ref<quor::AudioSource> Source;

  void Fields(quor::FieldVisitor& f) override;
  void OnFrame() override;

 private:
  int previousCount_ = 0;
};
