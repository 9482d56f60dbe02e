#pragma once

#include "platform/app/Event.h"

// The game's control of the time scale: three slow-motion slots by priority. The first slot
// not at normal speed sets the time scale, and the physics step with it, so that the number
// of physics steps per real second stays the same while the game is slowed.
class GameTime {
 public:
  enum class SlowMoPriority { Highest = 0, Tutorial = 1, Selfie = 2, Count = 3 };

  // Sets the slot and applies the slots. A factor of zero or below stops time; the physics
  // step then keeps the engine's minimum, so a frame never spins on it.
  static void Slow(float timeScale, SlowMoPriority priority);
  static float GetTimeScale(SlowMoPriority priority);
  static void NormalSpeed(SlowMoPriority priority) { Slow(1.0f, priority); }
  static void NormalSpeedAll();

  // While paused the time scale is 0 and the physics step stays as it was.
  static void Pause();
  static void Resume();
  static bool Paused();
  static quor::Event<>& OnPause();
  static quor::Event<>& OnResume();

  static bool IsSlow();
  static float FixedDelta();
  // The engine's physics time plus an offset that SetFixedTime moves.
  static double FixedTime();
  static void SetFixedTime(double time);

  // The physics step of normal speed; Game stores the engine's step here when it wakes.
  static float OriginalFixedDelta();
  static void SetOriginalFixedDelta(float step);

  static void UpdateTimeScale();
};
