/*
 * Builds the ground layer's noise from its public settings and shears each vertex in step with its
 * height.
 */
#include "world/FloorLayer.h"

#include "platform/noise/PerlinNoise.h"

FloorLayer::FloorLayer() { HeightScale = 2.0f; }

void FloorLayer::Initialize() {
  TerrainLayer::Initialize();
  terrainNoise_ = std::make_unique<quor::PerlinNoise>(quor::PerlinNoise::Settings{.Frequency = Frequency,
                                                                                   .Lacunarity = Lacunarity});
}

glm::vec3 FloorLayer::GetVertexWithVerticalNoise(float x, float y, float z, float, float) {
  // A vertex at y = 2, z = 1 lands at z = 3 before Offset.
  return glm::vec3(x, y, y + z) + Offset;
}
