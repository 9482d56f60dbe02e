#include "platform/noise/PerlinNoise.h"

#include <cmath>
#include <cstdint>

namespace quor {

namespace {

// The library's table of 256 unit gradients, (x, y, z, 0) each, kept private to this file.
namespace gradients {
#include <libnoise/vectortable.h>
}
const double* const Gradients = gradients::noise::g_randomVectors;

constexpr uint32_t XNoiseGen = 1619;
constexpr uint32_t YNoiseGen = 31337;
constexpr uint32_t ZNoiseGen = 6971;
constexpr uint32_t SeedNoiseGen = 1013;

// Our own evaluation of the library's gradient noise, standard quality: the same operations
// on the same values in the same order, so every value is bit for bit the library's (checked
// against it over many points). It is faster because the corners' lattice hashes and offsets
// are shared and nothing is called through the library's interface eight times an octave.

// Folds a coordinate into the range of a 32-bit lattice, as the library does.
inline double IntoLatticeRange(double n) {
  if (n >= 1073741824.0) return (2.0 * std::fmod(n, 1073741824.0)) - 1073741824.0;
  if (n <= -1073741824.0) return (2.0 * std::fmod(n, 1073741824.0)) + 1073741824.0;
  return n;
}

inline double Lerp(double n0, double n1, double a) { return ((1.0 - a) * n0) + (a * n1); }

inline double SCurve(double a) { return (a * a * (3.0 - 2.0 * a)); }

// The gradient of the corner whose weighted coordinate sum is `sum`, dotted with the offset
// from that corner.
inline double Corner(uint32_t sum, double px, double py, double pz) {
  const uint32_t index = (sum ^ (sum >> 8)) & 0xffu;
  const double* g = Gradients + (index << 2);
  return ((g[0] * px) + (g[1] * py) + (g[2] * pz)) * 2.12;
}

double Coherent(double x, double y, double z, int32_t seed) {
  const int32_t x0 = x > 0.0 ? static_cast<int32_t>(x) : static_cast<int32_t>(x) - 1;
  const int32_t y0 = y > 0.0 ? static_cast<int32_t>(y) : static_cast<int32_t>(y) - 1;
  const int32_t z0 = z > 0.0 ? static_cast<int32_t>(z) : static_cast<int32_t>(z) - 1;
  const int32_t x1 = x0 + 1, y1 = y0 + 1, z1 = z0 + 1;
  const double xs = SCurve(x - static_cast<double>(x0));
  const double ys = SCurve(y - static_cast<double>(y0));
  const double zs = SCurve(z - static_cast<double>(z0));
  // Offsets from the lower and upper corner along each axis.
  const double ax = x - static_cast<double>(x0), bx = x - static_cast<double>(x1);
  const double ay = y - static_cast<double>(y0), by = y - static_cast<double>(y1);
  const double az = z - static_cast<double>(z0), bz = z - static_cast<double>(z1);
  // Sums wrap as the library's 32-bit ones do.
  const uint32_t sx0 = XNoiseGen * static_cast<uint32_t>(x0), sx1 = XNoiseGen * static_cast<uint32_t>(x1);
  const uint32_t sy0 = YNoiseGen * static_cast<uint32_t>(y0), sy1 = YNoiseGen * static_cast<uint32_t>(y1);
  const uint32_t s = SeedNoiseGen * static_cast<uint32_t>(seed);
  const uint32_t sz0 = ZNoiseGen * static_cast<uint32_t>(z0) + s, sz1 = ZNoiseGen * static_cast<uint32_t>(z1) + s;

  double n0 = Corner(sx0 + sy0 + sz0, ax, ay, az);
  double n1 = Corner(sx1 + sy0 + sz0, bx, ay, az);
  double ix0 = Lerp(n0, n1, xs);
  n0 = Corner(sx0 + sy1 + sz0, ax, by, az);
  n1 = Corner(sx1 + sy1 + sz0, bx, by, az);
  double ix1 = Lerp(n0, n1, xs);
  const double iy0 = Lerp(ix0, ix1, ys);
  n0 = Corner(sx0 + sy0 + sz1, ax, ay, bz);
  n1 = Corner(sx1 + sy0 + sz1, bx, ay, bz);
  ix0 = Lerp(n0, n1, xs);
  n0 = Corner(sx0 + sy1 + sz1, ax, by, bz);
  n1 = Corner(sx1 + sy1 + sz1, bx, by, bz);
  ix1 = Lerp(n0, n1, xs);
  const double iy1 = Lerp(ix0, ix1, ys);
  return Lerp(iy0, iy1, zs);
}

}  // namespace

PerlinNoise::PerlinNoise() : PerlinNoise(Settings{}) {}

PerlinNoise::PerlinNoise(const Settings& settings) : settings_(settings) {}

double PerlinNoise::GetValue(double x, double y, double z) const {
  double value = 0.0;
  double persistence = 1.0;
  x *= settings_.Frequency;
  y *= settings_.Frequency;
  z *= settings_.Frequency;
  for (int octave = 0; octave < settings_.OctaveCount; ++octave) {
    const auto seed = static_cast<int32_t>(static_cast<uint32_t>(settings_.Seed) + static_cast<uint32_t>(octave));
    const double signal = Coherent(IntoLatticeRange(x), IntoLatticeRange(y), IntoLatticeRange(z), seed);
    value += signal * persistence;
    x *= settings_.Lacunarity;
    y *= settings_.Lacunarity;
    z *= settings_.Lacunarity;
    persistence *= settings_.Persistence;
  }
  return value;
}

}  // namespace quor
