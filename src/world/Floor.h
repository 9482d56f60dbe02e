#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

enum class FloorDeathMode { Explode = 0, Absorb = 1 };

// Marks a collider whose touch kills the lander, and how it dies there.
class Floor : public quor::Component {
 public:
  FloorDeathMode DeathMode = FloorDeathMode::Explode;
  // Played when the lander dies on it (optional).
  quor::Ref<quor::AudioSource> SFX;

  void Fields(quor::FieldVisitor& f) override;
};
