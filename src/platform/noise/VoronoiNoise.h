#pragma once

#include <cstdint>

#include "platform/noise/NoiseModule.h"

namespace quor {

// Cell (Voronoi) noise: space is cut into cells around pseudo-random seed points and each
// cell takes one value in (-Displacement, Displacement]. Our own: the packaged library's
// cell module overflows its integer hash and answers values up to three times too large.
class VoronoiNoise : public NoiseModule {
 public:
  struct Settings {
    double Frequency = 1.0;
    double Displacement = 1.0;
    int Seed = 0;
  };

  VoronoiNoise() = default;
  explicit VoronoiNoise(const Settings& settings) : settings_(settings) {}

  double GetValue(double x, double y, double z) const override;
  const Settings& GetSettings() const { return settings_; }

  // The lattice hash in [0, 2^31) and its value in (-1, 1]; wrap-around arithmetic throughout.
  static int32_t IntValueNoise3D(int32_t x, int32_t y, int32_t z, int32_t seed);
  static double ValueNoise3D(int32_t x, int32_t y, int32_t z, int32_t seed);

 private:
  Settings settings_;
};

}  // namespace quor
