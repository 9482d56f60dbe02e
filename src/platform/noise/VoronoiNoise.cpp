#include "platform/noise/VoronoiNoise.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace quor {

namespace {

constexpr uint32_t XNoiseGen = 1619;
constexpr uint32_t YNoiseGen = 31337;
constexpr uint32_t ZNoiseGen = 6971;
constexpr uint32_t SeedNoiseGen = 1013;

// The lattice cell of a coordinate; 0 and negative whole numbers land one cell lower,
// which only shifts the search window and keeps the classic layout of the cells.
int32_t CellOf(double v) { return v > 0.0 ? static_cast<int32_t>(v) : static_cast<int32_t>(v) - 1; }

// The lattice hash of the weighted sum of a cell's coordinates and seed, in [0, 2^31).
inline uint32_t HashOf(uint32_t sum) {
  uint32_t n = sum & 0x7fffffffu;
  n = (n >> 13) ^ n;
  return (n * (n * n * 60493u + 19990303u) + 1376312589u) & 0x7fffffffu;
}

// Its value in (-1, 1].
inline double ValueOf(uint32_t sum) { return 1.0 - static_cast<double>(HashOf(sum)) / 1073741824.0; }

// The seed point of a cell: its corner moved by three lattice values, which differ only in
// their seed's share of the hash sum.
struct Point {
  double x, y, z;
};

inline Point SeedPoint(int32_t xc, int32_t yc, int32_t zc, int32_t seed) {
  const uint32_t sum = XNoiseGen * static_cast<uint32_t>(xc) + YNoiseGen * static_cast<uint32_t>(yc) +
                       ZNoiseGen * static_cast<uint32_t>(zc) + SeedNoiseGen * static_cast<uint32_t>(seed);
  return {xc + ValueOf(sum), yc + ValueOf(sum + SeedNoiseGen), zc + ValueOf(sum + 2 * SeedNoiseGen)};
}

// Along one axis, the least squared distance from the coordinate to the seed point of the
// cell at each offset -2 ... 2 from its own. A seed point lies in (cell - 1, cell + 1], so
// the cells at offsets 0 and 1 may hold the coordinate itself. Rounding keeps these at or
// below the distances computed from the points: every step is monotonic.
struct Axis {
  double bound[5];
  Axis(double v, int32_t cell) {
    const auto c = static_cast<double>(cell);
    const double below = v - c;            // to the highest point of offset -1
    const double further = v - (c - 1.0);  // of offset -2
    const double above = (c + 1.0) - v;    // to the lowest point of offset 2
    bound[0] = further * further;
    bound[1] = below * below;
    bound[2] = 0.0;
    bound[3] = 0.0;
    bound[4] = above * above;
  }
  // The outer offsets, as indices 0, 1 and 4, whose cells may lie within `reach`.
  int Within(double reach, int (&out)[3]) const {
    int n = 0;
    for (int k : {1, 4, 0}) {
      if (bound[k] <= reach) out[n++] = k;
    }
    return n;
  }
};

}  // namespace

int32_t VoronoiNoise::IntValueNoise3D(int32_t x, int32_t y, int32_t z, int32_t seed) {
  return static_cast<int32_t>(HashOf(XNoiseGen * static_cast<uint32_t>(x) + YNoiseGen * static_cast<uint32_t>(y) +
                                     ZNoiseGen * static_cast<uint32_t>(z) + SeedNoiseGen * static_cast<uint32_t>(seed)));
}

double VoronoiNoise::ValueNoise3D(int32_t x, int32_t y, int32_t z, int32_t seed) {
  return 1.0 - static_cast<double>(IntValueNoise3D(x, y, z, seed)) / 1073741824.0;
}

double VoronoiNoise::GetValue(double x, double y, double z) const {
  x *= settings_.Frequency;
  y *= settings_.Frequency;
  z *= settings_.Frequency;
  const int32_t xi = CellOf(x), yi = CellOf(y), zi = CellOf(z);
  return ValueAt(Search<false>(x, y, z, xi, yi, zi), xi, yi, zi);
}

double VoronoiNoise::GetValue(double x, double y, double z, Recent& recent) const {
  x *= settings_.Frequency;
  y *= settings_.Frequency;
  z *= settings_.Frequency;
  const int32_t xi = CellOf(x), yi = CellOf(y), zi = CellOf(z);
  for (int k = 0; k < recent.count_; ++k) {
    const Recent::Answer& a = recent.answers_[static_cast<size_t>(k)];
    if (a.xi != xi || a.yi != yi || a.zi != zi) continue;
    const double dx = x - a.x, dy = y - a.y, dz = z - a.z;
    if (dx * dx + dy * dy + dz * dz < a.reach2) return a.value;
  }
  const Nearest n = Search<true>(x, y, z, xi, yi, zi);
  const double value = ValueAt(n, xi, yi, zi);
  // Moving the point by d brings the nearest seed point at most d nearer to the point and
  // every other one at most d further off, so within half the gap between their distances
  // the same seed point stays nearest. The margin is far above the rounding of any distance
  // here, so within the reach no other seed point comes even equally near.
  const double reach = 0.5 * (std::sqrt(n.others) - std::sqrt(n.best)) - 1e-9;
  if (reach > 0.0) {
    recent.answers_[static_cast<size_t>(recent.next_)] = {xi, yi, zi, x, y, z, reach * reach, value};
    recent.next_ = (recent.next_ + 1) % Recent::Size;
    recent.count_ = std::max(recent.count_, recent.next_ == 0 ? Recent::Size : recent.next_);
  }
  return value;
}

double VoronoiNoise::ValueAt(const Nearest& n, int32_t xi, int32_t yi, int32_t zi) const {
  const int ox = n.at % 5, oy = n.at / 5 % 5, oz = n.at / 25;
  const Point nearest = SeedPoint(xi + ox - 2, yi + oy - 2, zi + oz - 2, settings_.Seed);
  const auto fx = static_cast<int32_t>(std::floor(nearest.x));
  const auto fy = static_cast<int32_t>(std::floor(nearest.y));
  const auto fz = static_cast<int32_t>(std::floor(nearest.z));
  return settings_.Displacement * ValueNoise3D(fx, fy, fz, 0);
}

template <bool Reach>
VoronoiNoise::Nearest VoronoiNoise::Search(double x, double y, double z, int32_t xi, int32_t yi, int32_t zi) const {
  const int32_t seed = settings_.Seed;

  // Each cell's seed point lies within one unit of its corner, so two cells around the
  // point's own hold the nearest one: the first of the 5 x 5 x 5 cells, in z, y, x order,
  // at the least distance. The eight cells around the point, which may hold it, go first;
  // then the others by how many axes they lie off those eight, each only when it might
  // come as near as the nearest so far. With `Reach`, `others` keeps the least distance any
  // other seed point may have: of those looked at, and the bounds of the cells skipped.
  double best = 2147483647.0;
  double others = 2147483647.0;
  int bestAt = 0;
  const auto offer = [&](int ox, int oy, int oz) __attribute__((always_inline)) {
    const Point p = SeedPoint(xi + ox - 2, yi + oy - 2, zi + oz - 2, seed);
    const double dx = p.x - x, dy = p.y - y, dz = p.z - z;
    const double dist = dx * dx + dy * dy + dz * dz;
    const int at = (oz * 5 + oy) * 5 + ox;
    const bool nearer = (dist < best) | ((dist == best) & (at < bestAt));
    if constexpr (Reach) others = std::min(others, nearer ? best : dist);
    best = nearer ? dist : best;
    bestAt = nearer ? at : bestAt;
  };
  const auto skip = [&](double bound) __attribute__((always_inline)) {
    if constexpr (Reach) others = std::min(others, bound);
  };
  static constexpr int Inner[2] = {2, 3};
  static constexpr int Outer[3] = {1, 4, 0};
  for (int oz : Inner) {
    for (int oy : Inner) {
      for (int ox : Inner) offer(ox, oy, oz);
    }
  }
  const Axis ax(x, xi), ay(y, yi), az(z, zi);
  for (int k : Outer) {
    if (ax.bound[k] <= best) {
      for (int oz : Inner) {
        for (int oy : Inner) offer(k, oy, oz);
      }
    } else {
      skip(ax.bound[k]);
    }
    if (ay.bound[k] <= best) {
      for (int oz : Inner) {
        for (int ox : Inner) offer(ox, k, oz);
      }
    } else {
      skip(ay.bound[k]);
    }
    if (az.bound[k] <= best) {
      for (int oy : Inner) {
        for (int ox : Inner) offer(ox, oy, k);
      }
    } else {
      skip(az.bound[k]);
    }
  }
  // A cell off two or three axes lies off each of them at least as far.
  int xs[3], ys[3], zs[3];
  const int nx = ax.Within(best, xs), ny = ay.Within(best, ys), nz = az.Within(best, zs);
  if constexpr (Reach) {
    for (int k : Outer) {
      for (const Axis* a : {&ax, &ay, &az}) {
        if (a->bound[k] > best) skip(a->bound[k]);
      }
    }
  }
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      const double bound = ax.bound[xs[i]] + ay.bound[ys[j]];
      if (bound > best) {
        skip(bound);
        continue;
      }
      for (int oz : Inner) offer(xs[i], ys[j], oz);
    }
    for (int k = 0; k < nz; ++k) {
      const double bound = ax.bound[xs[i]] + az.bound[zs[k]];
      if (bound > best) {
        skip(bound);
        continue;
      }
      for (int oy : Inner) offer(xs[i], oy, zs[k]);
    }
  }
  for (int j = 0; j < ny; ++j) {
    for (int k = 0; k < nz; ++k) {
      const double bound = ay.bound[ys[j]] + az.bound[zs[k]];
      if (bound > best) {
        skip(bound);
        continue;
      }
      for (int ox : Inner) offer(ox, ys[j], zs[k]);
    }
  }
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      for (int k = 0; k < nz; ++k) {
        const double bound = (ax.bound[xs[i]] + ay.bound[ys[j]]) + az.bound[zs[k]];
        if (bound <= best) offer(xs[i], ys[j], zs[k]);
        else skip(bound);
      }
    }
  }
  return {best, others, bestAt};
}

}  // namespace quor
