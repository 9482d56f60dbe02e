#pragma once

#include "world/PrePositionsGenerator.h"

// The floating objects at the authored float positions.
class FloatGenerator : public PrePositionsGenerator {
 public:
  // The world look's float template, else the game's default.
  quor::Object* Prefab() const override;
  // That character's world shows no floating objects.
  bool ShouldPlaceInstance() override;
};
