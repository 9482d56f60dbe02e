#pragma once

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

// A coin pickup: the live lander flying through it collects it once, until it is reset.
class Coin : public quor::Component {
 public:
  // The pickup's sequence: the first clip of this animation.
  quor::Ref<quor::Animation> GetSequence;
  quor::Ref<quor::AudioSource> CoinSFX;

  void Fields(quor::FieldVisitor& f) override {
    f("GetSequence", GetSequence);
    f("CoinSFX", CoinSFX);
  }
  void OnWake() override;
  void OnEnable() override;
  void OnOverlapBegin(quor::Collider& other) override;

  // Collectable again: the sequence stopped and rewound, the collider on.
  void Reset();
  bool Collected() const;

 private:
  quor::Ref<quor::Collider> collider_;
};
