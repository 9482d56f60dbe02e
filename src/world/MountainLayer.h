#pragma once

#include "platform/noise/PerlinNoise.h"
#include "world/TerrainLayer.h"

// Rolling mountains of gradient noise; their front faces lean back and wander a little.
class MountainLayer : public TerrainLayer {
 public:
  MountainLayer();

  float Frequency() const { return frequency_; }
  void SetFrequency(float frequency) { frequency_ = frequency; }

  float Lacunarity = 2.0f;
  float HorizontalNoiseFactor = 0.5f;

  void Initialize() override;
  glm::vec3 GetVertexWithVerticalNoise(float x, float y, float z, float start, float height) override;

 private:
  float frequency_ = 18.0f;
  quor::PerlinNoise verticalNoise_;
};
