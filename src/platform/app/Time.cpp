/*
 * Holds the run's clocks in RunState and advances them as the engine drives the frame. BeginFrame
 * adds the scaled frame time to an accumulator, TakePhysicsStep pays it out in fixed steps, and
 * BeginPhysicsStep and EndPhysicsStep bracket each step. Between those two, DeltaTime and Elapsed
 * answer with physics time instead of frame time.
 */
#include "platform/app/Time.h"

#include <algorithm>
#include <chrono>

#include "platform/app/RunState.h"

namespace quor {
namespace {

struct TimeState {
  float delta = 0.0f;
  float unscaledDelta = 0.0f;
  float scale = 1.0f;
  float fixedDelta = Time::DefaultPhysicsStep;
  double elapsed = 0.0;
  double unscaledElapsed = 0.0;
  double fixedElapsed = 0.0;
  double accumulator = 0.0;
  int64_t frame = 0;
  bool inPhysics = false;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

TimeState& S() { return RunState::Get<TimeState>(); }

}  // namespace

float Time::DeltaTime() { return S().inPhysics ? S().fixedDelta : S().delta; }
float Time::UnscaledDeltaTime() { return S().unscaledDelta; }
float Time::TimeScale() { return S().scale; }
void Time::SetTimeScale(float scale) { S().scale = std::max(0.0f, scale); }
float Time::FixedDeltaTime() { return S().fixedDelta; }
void Time::SetFixedDeltaTime(float step) {
  // A zero or negative step would make the physics loop spin for ever.
  S().fixedDelta = step >= MinimumPhysicsStep ? step : MinimumPhysicsStep;
}
double Time::Elapsed() { return S().inPhysics ? S().fixedElapsed : S().elapsed; }
double Time::UnscaledElapsed() { return S().unscaledElapsed; }
double Time::FixedElapsed() { return S().fixedElapsed; }
double Time::RealtimeSinceStartup() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - S().start).count();
}
int64_t Time::FrameCount() { return S().frame; }
bool Time::InPhysicsStep() { return S().inPhysics; }

void Time::BeginFrame(double unscaledDelta) {
  TimeState& s = S();
  ++s.frame;
  s.unscaledDelta = static_cast<float>(unscaledDelta);
  // The cap applies before the scale and only to scaled time: a 0.5 s frame at scale 2 adds about
  // 0.667 s to elapsed, while unscaledElapsed gets the full 0.5 s.
  const double scaled = std::min(unscaledDelta, static_cast<double>(MaximumDeltaTime)) * s.scale;
  s.delta = static_cast<float>(scaled);
  s.unscaledElapsed += unscaledDelta;
  s.elapsed += scaled;
  s.accumulator += scaled;
}

bool Time::TakePhysicsStep() {
  TimeState& s = S();
  // A small tolerance keeps 1/60 s frames over a 1/60 s step from drifting a step late.
  if (s.accumulator + 1e-7 < s.fixedDelta) return false;
  // The remainder carries over to later frames: 0.05 s over a 0.02 s step gives two steps and
  // leaves 0.01 s. Because of the tolerance it can dip just below zero.
  s.accumulator -= s.fixedDelta;
  return true;
}

void Time::DropPhysicsBacklog() { S().accumulator = 0.0; }

void Time::BeginPhysicsStep() {
  S().inPhysics = true;
  // Advanced before the step's work runs, so the first default step already sees 0.02 s.
  S().fixedElapsed += S().fixedDelta;
}

void Time::EndPhysicsStep() { S().inPhysics = false; }

}  // namespace quor
