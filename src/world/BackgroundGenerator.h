#pragma once

#include <glm/glm.hpp>

#include "world/TerrainGenerator.h"

// The distant backdrop: one row of mountains reaching far below the horizon.
class BackgroundGenerator : public TerrainGenerator {
 public:
  std::shared_ptr<quor::Material> BackgroundMaterial;
  float HeightScale = 13.0f;
  float Lacunarity = 2.0f;
  float Frequency = 18.0f;
  glm::vec3 Offset{0.0f};
  // Columns over which the end of the world's backdrop fades into its start.
  static constexpr int WrapBlendColumns = 200;

  void Fields(quor::FieldVisitor& f) override;
  void CreateDefaultLayers() override;
};
