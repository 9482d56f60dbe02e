#pragma once

#include "world/TerrainGenerator.h"

// A plainer game-plane terrain: rolling mountains over the floor, no cliffs.
class RollingTerrainGenerator : public TerrainGenerator {
 public:
  float Frequency = 10.0f;
  float Lacunarity = 2.0f;

  void Fields(quor::FieldVisitor& f) override;
  void CreateDefaultLayers() override;
};
