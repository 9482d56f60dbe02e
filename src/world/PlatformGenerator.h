#pragma once

#include "world/PrePositionsGenerator.h"

// The generator of the numbered platforms, over the platform position list.
class PlatformGenerator : public PrePositionsGenerator {
 public:
  // The world look's platform template, else the game's default.
  quor::Object* Prefab() const override;
};
