#include "platform/noise/PerlinNoise.h"

#include <libnoise/noise.h>

namespace quor {

struct PerlinNoise::Library {
  noise::module::Perlin module;
};

PerlinNoise::PerlinNoise() : PerlinNoise(Settings{}) {}

PerlinNoise::PerlinNoise(const Settings& settings) : settings_(settings), library_(std::make_unique<Library>()) {
  auto& m = library_->module;
  m.SetFrequency(settings.Frequency);
  m.SetLacunarity(settings.Lacunarity);
  m.SetOctaveCount(settings.OctaveCount);
  m.SetPersistence(settings.Persistence);
  m.SetSeed(settings.Seed);
  m.SetNoiseQuality(noise::QUALITY_STD);
}

PerlinNoise::~PerlinNoise() = default;

double PerlinNoise::GetValue(double x, double y, double z) const { return library_->module.GetValue(x, y, z); }

}  // namespace quor
