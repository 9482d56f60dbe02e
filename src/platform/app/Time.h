#pragma once

#include <cstdint>

namespace quor {

// Game time as the frame sees it. Scaled time stops when the time scale is 0; unscaled
// time keeps real pace (virtual in headless runs, where every frame lasts 1/60 s).
class Time {
 public:
  static constexpr float MinimumPhysicsStep = 0.0001f;
  static constexpr float DefaultPhysicsStep = 0.02f;
  static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

  // Scaled frame time; inside a physics step, the physics step.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  // The scaled time of one physics step; kept at or above MinimumPhysicsStep.
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float step);
  // Scaled seconds since the start, unscaled seconds since the start, and physics time.
  static double Elapsed();
  static double UnscaledElapsed();
  static double FixedElapsed();
  // Real wall-clock seconds since the engine started (also in headless runs).
  static double RealtimeSinceStartup();
  static int64_t FrameCount();
  static bool InPhysicsStep();

  // Driven by the engine.
  static void BeginFrame(double unscaledDelta);
  static void BeginPhysicsStep();
  static void EndPhysicsStep();
  // Takes one physics step's worth of this frame's scaled time, if there is that much left.
  static bool TakePhysicsStep();
  // Forgets time the physics could not catch up with (a frame never runs unbounded steps).
  static void DropPhysicsBacklog();
};

}  // namespace quor
