#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>

#include <libnoise/noise.h>

#include "platform/noise/PerlinNoise.h"
#include "platform/noise/VoronoiNoise.h"

namespace quor::testing {
namespace {

struct PerlinCase {
  PerlinNoise::Settings settings;
  double x, y, z;
  double expected;
};

// Values of the coherent-noise library's reference gradient noise; the terrain, every
// authored position list and the golden terrain hash depend on them.
TEST(PerlinNoiseTest, AgreesWithTheReferenceLibrary) {
  const PerlinCase cases[] = {
      {{}, 0.0, 0.0, 0.0, 0.0},
      {{}, 0.3, 0.0, 0.0, -0.29008281158800009},
      {{}, 12.5, 0.3, -6.25, 0.59603088217950007},
      {{.Frequency = 10}, 100 / 256.0, 0.0, 0.0, 0.068010314810165395},
      {{.Frequency = 10}, -77 / 256.0, 0.0, 0.0, -0.055318473071125751},
      {{.Frequency = 20, .Lacunarity = 1.5}, 1300 / 256.0, 0.0, 0.0, 0.59919409519515876},
      {{.Frequency = 20, .Lacunarity = 1.5}, 12345 / 256.0, 0.0, 0.0, 0.20786965451059097},
      {{.Frequency = 1000, .Seed = 7}, 250 / 2560.0, 0.0, 0.0, 0.080049177373428301},
      {{.Frequency = 1000, .Seed = 7}, -5.5123, 0.25, 0.75, -0.40591997317529865},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(PerlinNoise(c.settings).GetValue(c.x, c.y, c.z), c.expected)
        << "at (" << c.x << ", " << c.y << ", " << c.z << ") frequency " << c.settings.Frequency;
  }
}

// Our gradient noise is an own evaluation of the library's: every value, bit for bit, over
// the settings the game uses and the edges of the lattice's range.
TEST(PerlinNoiseTest, MatchesTheLibraryBitForBit) {
  const PerlinNoise::Settings settings[] = {
      {},
      {.Frequency = 10},
      {.Frequency = 20, .Lacunarity = 1.5},
      {.Frequency = 1000, .Seed = 7},
      {.Frequency = 0.37, .Lacunarity = 2.5, .OctaveCount = 3, .Persistence = 0.3, .Seed = -12},
      {.Frequency = 3e8, .OctaveCount = 8, .Seed = 2147483647},  // folded into the lattice's range
  };
  for (const auto& s : settings) {
    noise::module::Perlin library;
    library.SetFrequency(s.Frequency);
    library.SetLacunarity(s.Lacunarity);
    library.SetOctaveCount(s.OctaveCount);
    library.SetPersistence(s.Persistence);
    library.SetSeed(s.Seed);
    library.SetNoiseQuality(noise::QUALITY_STD);
    const PerlinNoise ours(s);
    for (int k = -20000; k < 20000; ++k) {
      // Whole and half units, zero, lattice planes, far out on the loop, negative.
      const double x = k % 3 == 0 ? k * 0.5 : k * 0.0137 + 130000.0 * (k % 7 == 0);
      const double y = k % 5 == 0 ? 0.0 : 0.02 * (k % 23) - 0.2;
      const double z = k % 2 == 0 ? -6.5 - k % 4 : 0.2 * (k % 31) + 1e-9 * k;
      ASSERT_EQ(std::bit_cast<uint64_t>(ours.GetValue(x, y, z)), std::bit_cast<uint64_t>(library.GetValue(x, y, z)))
          << "at (" << x << ", " << y << ", " << z << ") frequency " << s.Frequency;
    }
  }
}

TEST(VoronoiNoiseTest, LatticeHashStaysInItsRange) {
  for (int32_t i = -3000; i < 3000; ++i) {
    const int32_t h = VoronoiNoise::IntValueNoise3D(i, i * 7 - 11, i * 13 + 5, 0);
    ASSERT_GE(h, 0) << i;
    const double v = VoronoiNoise::ValueNoise3D(i, 3 - i, i * 5, 1);
    ASSERT_GT(v, -1.0) << i;
    ASSERT_LE(v, 1.0) << i;
  }
}

// The cliffs' depth rule needs cell values within the displacement: a broken hash gives up
// to three times as much.
TEST(VoronoiNoiseTest, StaysWithinItsDisplacementAndCoversIt) {
  struct Case {
    VoronoiNoise::Settings settings;
    double step;
  };
  const Case cases[] = {{{.Frequency = 18, .Displacement = 4}, 1 / 256.0}, {{}, 0.37}, {{.Displacement = 1}, 0.013}};
  for (const auto& c : cases) {
    const VoronoiNoise noise(c.settings);
    const double d = c.settings.Displacement;
    double lo = 1e9, hi = -1e9;
    for (int k = -50000; k < 50000; ++k) {
      const double x = k * c.step;
      const double v = noise.GetValue(x, 0.02 * (k % 97), 0.1 * (k % 13));
      ASSERT_GE(v, -d) << x;
      ASSERT_LE(v, d) << x;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    EXPECT_LT(lo, -0.9 * d);
    EXPECT_GT(hi, 0.9 * d);
  }
}

TEST(VoronoiNoiseTest, IsPiecewiseConstantOverCells) {
  const VoronoiNoise noise({.Frequency = 18, .Displacement = 4});
  int changes = 0;
  double previous = noise.GetValue(0.0, 0.0, 0.0);
  for (int k = 1; k <= 1000; ++k) {
    const double v = noise.GetValue(k / 256.0, 0.0, 0.0);
    if (v != previous) ++changes;
    previous = v;
  }
  // Cells about 14 samples wide along the line.
  EXPECT_GT(changes, 30);
  EXPECT_LT(changes, 200);
}

// The search skips cells that cannot hold the nearest seed point; it must answer exactly as
// looking at all 125 of them does, ties to the first cell in z, y, x order included.
TEST(VoronoiNoiseTest, AnswersAsTheFullSearchOfEveryCell) {
  const auto full = [](const VoronoiNoise::Settings& s, double x, double y, double z) {
    x *= s.Frequency;
    y *= s.Frequency;
    z *= s.Frequency;
    const auto cell = [](double v) { return v > 0.0 ? static_cast<int32_t>(v) : static_cast<int32_t>(v) - 1; };
    const int32_t xi = cell(x), yi = cell(y), zi = cell(z);
    double best = 2147483647.0, cx = 0.0, cy = 0.0, cz = 0.0;
    for (int32_t zc = zi - 2; zc <= zi + 2; ++zc) {
      for (int32_t yc = yi - 2; yc <= yi + 2; ++yc) {
        for (int32_t xc = xi - 2; xc <= xi + 2; ++xc) {
          const double px = xc + VoronoiNoise::ValueNoise3D(xc, yc, zc, s.Seed);
          const double py = yc + VoronoiNoise::ValueNoise3D(xc, yc, zc, s.Seed + 1);
          const double pz = zc + VoronoiNoise::ValueNoise3D(xc, yc, zc, s.Seed + 2);
          const double dist = (px - x) * (px - x) + (py - y) * (py - y) + (pz - z) * (pz - z);
          if (dist < best) {
            best = dist;
            cx = px;
            cy = py;
            cz = pz;
          }
        }
      }
    }
    return s.Displacement * VoronoiNoise::ValueNoise3D(static_cast<int32_t>(std::floor(cx)),
                                                       static_cast<int32_t>(std::floor(cy)),
                                                       static_cast<int32_t>(std::floor(cz)), 0);
  };
  const VoronoiNoise::Settings settings[] = {{}, {.Frequency = 18, .Displacement = 4}, {.Frequency = 0.5, .Seed = 3}};
  for (const auto& s : settings) {
    const VoronoiNoise noise(s);
    for (int k = -20000; k < 20000; ++k) {
      // The terrain's kinds of point: whole and half units, zero, a tiny y, far out on the loop.
      const double x = k % 3 == 0 ? k * 0.5 : k * 0.37 + 130000.0 * (k % 7 == 0);
      const double y = k % 5 == 0 ? 0.0 : 0.02 * (k % 23);
      const double z = k % 2 == 0 ? -6.5 - k % 4 : 0.2 * (k % 31);
      ASSERT_EQ(noise.GetValue(x, y, z), full(s, x, y, z)) << "at (" << x << ", " << y << ", " << z << ")";
    }
  }
}

// Answers kept for later points must be the answers a search gives: along the terrain's
// column walks, over fine walks across many cell borders, and right up to a border from
// either side, with more runs at once than answers are kept.
TEST(VoronoiNoiseTest, RecentAnswersAreTheSearchedOnes) {
  struct Walk {
    double x, y, z;     // start
    double dx, dy, dz;  // step
    int steps;
  };
  const Walk walks[] = {
      {5.0, 0.0, -6.5, 0.0, 0.01, 0.0, 40},          // a cliff edge's second and third calls
      {130005.0, 0.0, 0.0, 0.0, 0.0, 0.1, 40},       // its first call, far out on the loop
      {-3.25, -0.5, 1.0, 1e-4, 7e-5, -3e-5, 30000},  // fine, across cells and lattice planes
      {0.0, 0.0, 0.0, -0.5, 0.0, 0.0, 200},          // whole and half units, zero
  };
  const VoronoiNoise::Settings settings[] = {{}, {.Frequency = 18, .Displacement = 4}, {.Frequency = 0.5, .Seed = 3}};
  for (const auto& s : settings) {
    const VoronoiNoise noise(s);
    VoronoiNoise::Recent recent;
    for (size_t w = 0; w < std::size(walks); ++w) {
      const Walk& a = walks[w];
      const Walk& b = walks[(w + 1) % std::size(walks)];
      for (int k = 0; k < a.steps; ++k) {
        // Two walks in turn, and a third point off both, through one set of answers.
        for (const auto& [x, y, z] : {std::array{a.x + k * a.dx, a.y + k * a.dy, a.z + k * a.dz},
                                      std::array{b.x + k * b.dx, b.y + k * b.dy, b.z + k * b.dz},
                                      std::array{a.y - k * 0.3, a.x, 2.0 + k * 0.01}}) {
          ASSERT_EQ(noise.GetValue(x, y, z, recent), noise.GetValue(x, y, z))
              << "walk " << w << " step " << k << " at (" << x << ", " << y << ", " << z << ")";
        }
      }
    }
  }

  // Up to a cell border within one lattice cell: found by halving a segment whose ends differ,
  // then met from a point well inside, closer and closer, from both sides.
  const VoronoiNoise noise({.Frequency = 1});
  int borders = 0;
  for (int k = 0; k < 400; ++k) {
    const double cx = -50.0 + k * 0.731, cy = 0.013 * (k % 17), cz = -3.0 + 0.1 * (k % 29);
    const std::array<double, 3> from = {std::floor(cx) + 0.05, std::floor(cy) + 0.05, std::floor(cz) + 0.05};
    const std::array<double, 3> to = {std::floor(cx) + 0.95, std::floor(cy) + 0.9, std::floor(cz) + 0.85};
    const auto at = [&](double t) {
      return std::array{from[0] + t * (to[0] - from[0]), from[1] + t * (to[1] - from[1]), from[2] + t * (to[2] - from[2])};
    };
    const auto value = [&](double t) {
      const auto p = at(t);
      return noise.GetValue(p[0], p[1], p[2]);
    };
    double lo = 0.0, hi = 1.0;
    if (value(lo) == value(hi)) continue;
    while (hi - lo > 1e-14) {
      const double mid = 0.5 * (lo + hi);
      (value(mid) == value(lo) ? lo : hi) = mid;
    }
    ++borders;
    for (const double side : {0.0, 1.0}) {
      VoronoiNoise::Recent recent;
      for (int e = 1; e <= 46; ++e) {
        const double t = side == 0.0 ? lo - std::ldexp(lo, -e) : hi + std::ldexp(1.0 - hi, -e);
        const auto p = at(t);
        ASSERT_EQ(noise.GetValue(p[0], p[1], p[2], recent), value(t)) << "segment " << k << " t " << t;
      }
      for (const double t : {lo, hi}) {
        const auto p = at(t);
        ASSERT_EQ(noise.GetValue(p[0], p[1], p[2], recent), value(t)) << "segment " << k << " t " << t;
      }
    }
  }
  EXPECT_GT(borders, 100);
}

}  // namespace
}  // namespace quor::testing
