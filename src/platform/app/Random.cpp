/*
 * Steps a four-word xorshift state kept in RunState, so a new run starts from the default words
 * until Seed is called.
 */
#include "platform/app/Random.h"
#include "platform/app/RunState.h"

namespace quor {
namespace {

struct State {
  uint32_t x = 123456789, y = 362436069, z = 521288629, w = 88675123;
};

State& S() { return RunState::Get<State>(); }

}  // namespace

// The + 1 keeps the words from all being zero, a state xorshift never leaves: seed 0 gives x = 0
// but y = 1.
void Random::Seed(uint32_t seed) {
  State& s = S();
  s.x = seed;
  s.y = s.x * 1812433253u + 1u;
  s.z = s.y * 1812433253u + 1u;
  s.w = s.z * 1812433253u + 1u;
}

uint32_t Random::NextUInt() {
  State& s = S();
  const uint32_t t = s.x ^ (s.x << 11);
  s.x = s.y;
  s.y = s.z;
  s.z = s.w;
  s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
  return s.w;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits because max - min can overflow an int. For Range(-2, 3) the span is 5, so a
  // draw of 7 gives -2 + 2 = 0.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}

// Keeps 23 bits, which a float holds exactly, so the largest draw gives exactly 1.
float Random::Value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace quor
