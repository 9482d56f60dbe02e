#pragma once

#include <cstdint>

namespace quor {

// The game's uniform random source (xorshift128), seedable so that runs repeat.
class Random {
 public:
  static void Seed(uint32_t seed);
  // In [min, max); min when max <= min.
  static int Range(int min, int max);
  // In [min, max].
  static float Range(float min, float max);
  // In [0, 1].
  static float Value();
  static uint32_t NextUInt();
};

}  // namespace quor
