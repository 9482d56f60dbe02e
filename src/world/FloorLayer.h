#pragma once

#include "world/TerrainLayer.h"

// The low ground under everything; its front leans back as it rises.
class FloorLayer : public TerrainLayer {
 public:
  FloorLayer();

  float Frequency = 1.0f;
  float Lacunarity = 2.0f;

  void Initialize() override;
  glm::vec3 GetVertexWithVerticalNoise(float x, float y, float z, float start, float height) override;
};
