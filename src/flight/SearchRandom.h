#pragma once

#include <cstdint>

// The autopilots' own pseudo-random source: seeded, so that a search repeats exactly, and
// replaceable, so that tests can script the draws.
class SearchRandom {
 public:
  explicit SearchRandom(uint64_t seed = 0) : state_(seed) {}
  virtual ~SearchRandom() = default;

  // A uniform integer with a <= value < b; a when the range is empty.
  virtual int Next(int a, int b);
  // A uniform fraction in [0, 1).
  virtual double NextDouble();

  // A seed from the clock, for searches that should differ from run to run.
  static uint64_t ClockSeed();

 private:
  uint64_t NextBits();
  uint64_t state_;
};
