#pragma once

#include <array>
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

  // The latest few answers of one noise, for a caller whose points come in runs close
  // together: a point near one of them, in the same lattice cell, takes its answer without
  // a search when no other seed point can be as near. The answers are the same either way.
  class Recent {
   private:
    friend class VoronoiNoise;
    static constexpr int Size = 4;
    struct Answer {
      int32_t xi, yi, zi;
      double x, y, z;
      double reach2;
      double value;
    };
    std::array<Answer, Size> answers_{};
    int count_ = 0;
    int next_ = 0;
  };

  VoronoiNoise() = default;
  explicit VoronoiNoise(const Settings& settings) : settings_(settings) {}

  double GetValue(double x, double y, double z) const override;
  // The same value, answered from `recent` where it can be; `recent` is for this noise only.
  double GetValue(double x, double y, double z, Recent& recent) const;
  const Settings& GetSettings() const { return settings_; }

  // The lattice hash in [0, 2^31) and its value in (-1, 1]; wrap-around arithmetic throughout.
  static int32_t IntValueNoise3D(int32_t x, int32_t y, int32_t z, int32_t seed);
  static double ValueNoise3D(int32_t x, int32_t y, int32_t z, int32_t seed);

 private:
  // The squared distance of the nearest seed point, the least one any other may have (where
  // asked for), and the nearest one's index in the 5 x 5 x 5 cells around the point's own.
  struct Nearest {
    double best, others;
    int at;
  };
  template <bool Reach>
  Nearest Search(double x, double y, double z, int32_t xi, int32_t yi, int32_t zi) const;
  double ValueAt(const Nearest& n, int32_t xi, int32_t yi, int32_t zi) const;

  Settings settings_;
};

}  // namespace quor
