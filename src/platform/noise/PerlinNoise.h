#pragma once

#include "platform/noise/NoiseModule.h"

namespace quor {

// Gradient (Perlin) noise: a sum of octaves of gradient noise. Unbounded in principle; in
// practice about [-1.3, 1.3] with the default persistence.
class PerlinNoise : public NoiseModule {
 public:
  struct Settings {
    double Frequency = 1.0;
    double Lacunarity = 2.0;
    int OctaveCount = 6;
    double Persistence = 0.5;
    int Seed = 0;
  };

  PerlinNoise();
  explicit PerlinNoise(const Settings& settings);

  double GetValue(double x, double y, double z) const override;
  const Settings& GetSettings() const { return settings_; }

 private:
  Settings settings_;
};

}  // namespace quor
