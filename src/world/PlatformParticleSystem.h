#pragma once

#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// A platform's effect that plays while the lander rests on it.
class PlatformParticleSystem : public quor::Component {
 public:
  quor::Ref<quor::ParticleSystem> ParticleSystem;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnTeardown() override;

 private:
  void Launched();
  void Landed();
  int launchSubscription_ = 0;
  int landSubscription_ = 0;
  int putBackSubscription_ = 0;
};
