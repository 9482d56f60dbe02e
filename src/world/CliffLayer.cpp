/*
 * Sets the cliff's default shape, builds its Voronoi noise from the current Frequency and
 * Displacement on Initialize, and pushes vertices about in x and z by noise.
 */
#include "world/CliffLayer.h"

CliffLayer::CliffLayer() {
  GenerateBorders = true;
  ExtendedTopFactor = 1.0f;
  BaseDepth = 6.5f;
  HeightScale = 8.0f;
}

void CliffLayer::Initialize() {
  TerrainLayer::Initialize();
  terrainNoise_ = std::make_unique<quor::VoronoiNoise>(quor::VoronoiNoise::Settings{.Frequency = Frequency,
                                                                                     .Displacement = Displacement});
}

glm::vec3 CliffLayer::GetVertexWithVerticalNoise(float x, float y, float z, float start, float) {
  // Noise is read at the absolute column while the result stays chunk-local, so neighbours meet: x
  // = 10 from start 0 and x = 0 from start 10 both sample 10.
  const float at = x + start;
  const auto k1 = static_cast<float>(verticalNoise_.GetValue(at, 0.0, 0.2f * y, recent_[0]));
  const auto k2 = static_cast<float>(verticalNoise_.GetValue(0.5f * at, 0.02f * y, z, recent_[1]));
  const auto k3 = static_cast<float>(verticalNoise_.GetValue(0.5f * (at + 500.0f), 0.02f * y, z, recent_[2]));
  return glm::vec3(x + 0.5f * k1, y, z + 0.7f * k2 + 0.7f * k3) + Offset;
}
