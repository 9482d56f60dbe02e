#pragma once

#include <array>

#include "platform/noise/VoronoiNoise.h"
#include "world/TerrainLayer.h"

// Flat-topped steps of cell noise whose depth changes from cell to cell, with side walls
// where it does.
class CliffLayer : public TerrainLayer {
 public:
  CliffLayer();

  float Frequency = 18.0f;
  float Displacement = 1.0f;

  void Initialize() override;
  glm::vec3 GetVertexWithVerticalNoise(float x, float y, float z, float start, float height) override;

 private:
  quor::VoronoiNoise verticalNoise_;
  // One per call of a vertex: along a column edge each call's points come close together.
  std::array<quor::VoronoiNoise::Recent, 3> recent_;
};
