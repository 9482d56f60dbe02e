#pragma once

#include "world/PrePositionsGenerator.h"

// The coins at the authored coin positions.
class CoinGenerator : public PrePositionsGenerator {
 public:
  // The world look's coin template, else the game's default.
  quor::Object* Prefab() const override;
};
