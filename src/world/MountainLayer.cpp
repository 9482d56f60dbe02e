/*
 * Builds the terrain noise and shapes the mountain faces, leaning each vertex by its distance
 * below the top and jittering it with a second noise.
 */
#include "world/MountainLayer.h"

MountainLayer::MountainLayer() {
  ExtendedTopFactor = 0.0f;
  BaseDepth = 1.0f;
  HeightScale = 20.0f;
}

void MountainLayer::Initialize() {
  terrainNoise_ = std::make_unique<quor::PerlinNoise>(quor::PerlinNoise::Settings{.Frequency = frequency_,
                                                                                   .Lacunarity = Lacunarity});
}

glm::vec3 MountainLayer::GetVertexWithVerticalNoise(float x, float y, float z, float start, float height) {
  const float at = x + start;
  const auto k1 = static_cast<float>(verticalNoise_.GetValue(at, 0.0, 0.2f * y));
  const auto k2 = static_cast<float>(verticalNoise_.GetValue(0.5f * at, 0.02f * y, z));
  // At y = height the lean is zero; 10 below it, x gains 4 and z loses 10, before noise and the
  // fixed -5.
  return {x + HorizontalNoiseFactor * k1 + 0.4f * (height - y), y, z + 0.1f * k2 - 5.0f + y - height};
}
