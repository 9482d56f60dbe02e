/*
 * Each draw advances one 64-bit counter by a fixed odd step and scrambles it, so the seed alone
 * decides the sequence.
 */
#include "flight/SearchRandom.h"

#include <chrono>

// splitmix64: the same sequence on every compiler and library, unlike the standard distributions.
uint64_t SearchRandom::NextBits() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int SearchRandom::Next(int a, int b) {
  if (b <= a) return a;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Scales the top 32 bits to the span: for Next(2, 5), a draw of 2^31 gives 3 * 2^31 >> 32 = 1,
  // so 3.
  const uint64_t high = NextBits() >> 32;
  return static_cast<int>(a + static_cast<int64_t>((high * span) >> 32));
}

double SearchRandom::NextDouble() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }

uint64_t SearchRandom::ClockSeed() {
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
