#pragma once

#include "platform/scene/Component.h"

enum class FloorDeathMode { Explode = 0, Absorb = 1 };

// Marks a collider whose touch kills the lander, and how it dies there.
class Floor : public quor::Component {
 public:
  FloorDeathMode DeathMode = FloorDeathMode::Explode;

  void Fields(quor::FieldVisitor& f) override;
};
