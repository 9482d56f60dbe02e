#include "platform/noise/VoronoiNoise.h"

#include <cmath>

namespace quor {

namespace {

constexpr uint32_t XNoiseGen = 1619;
constexpr uint32_t YNoiseGen = 31337;
constexpr uint32_t ZNoiseGen = 6971;
constexpr uint32_t SeedNoiseGen = 1013;

// The lattice cell of a coordinate; 0 and negative whole numbers land one cell lower,
// which only shifts the search window and keeps the classic layout of the cells.
int32_t CellOf(double v) { return v > 0.0 ? static_cast<int32_t>(v) : static_cast<int32_t>(v) - 1; }

}  // namespace

int32_t VoronoiNoise::IntValueNoise3D(int32_t x, int32_t y, int32_t z, int32_t seed) {
  uint32_t n = (XNoiseGen * static_cast<uint32_t>(x) + YNoiseGen * static_cast<uint32_t>(y) +
                ZNoiseGen * static_cast<uint32_t>(z) + SeedNoiseGen * static_cast<uint32_t>(seed)) &
               0x7fffffffu;
  n = (n >> 13) ^ n;
  return static_cast<int32_t>((n * (n * n * 60493u + 19990303u) + 1376312589u) & 0x7fffffffu);
}

double VoronoiNoise::ValueNoise3D(int32_t x, int32_t y, int32_t z, int32_t seed) {
  return 1.0 - static_cast<double>(IntValueNoise3D(x, y, z, seed)) / 1073741824.0;
}

double VoronoiNoise::GetValue(double x, double y, double z) const {
  x *= settings_.Frequency;
  y *= settings_.Frequency;
  z *= settings_.Frequency;
  const int32_t xi = CellOf(x), yi = CellOf(y), zi = CellOf(z);
  const int32_t seed = settings_.Seed;

  // Each cell's seed point lies within one unit of its corner, so two cells around the
  // point's own hold the nearest one.
  double best = 2147483647.0;
  double cx = 0.0, cy = 0.0, cz = 0.0;
  for (int32_t zc = zi - 2; zc <= zi + 2; ++zc) {
    for (int32_t yc = yi - 2; yc <= yi + 2; ++yc) {
      for (int32_t xc = xi - 2; xc <= xi + 2; ++xc) {
        const double px = xc + ValueNoise3D(xc, yc, zc, seed);
        const double py = yc + ValueNoise3D(xc, yc, zc, seed + 1);
        const double pz = zc + ValueNoise3D(xc, yc, zc, seed + 2);
        const double dx = px - x, dy = py - y, dz = pz - z;
        const double dist = dx * dx + dy * dy + dz * dz;
        if (dist < best) {
          best = dist;
          cx = px;
          cy = py;
          cz = pz;
        }
      }
    }
  }

  const auto fx = static_cast<int32_t>(std::floor(cx));
  const auto fy = static_cast<int32_t>(std::floor(cy));
  const auto fz = static_cast<int32_t>(std::floor(cz));
  return settings_.Displacement * ValueNoise3D(fx, fy, fz, 0);
}

}  // namespace quor
