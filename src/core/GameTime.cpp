/*
 * Keeps the slow-motion slots and the pause flag in one shared state, from which UpdateTimeScale
 * derives the engine's time scale and physics step. Slow, Pause and Resume change the state first
 * and then call it. A factor set during a pause is therefore kept and takes effect on resuming.
 */
#include "core/GameTime.h"

#include <algorithm>
#include <array>

#include "platform/app/Time.h"
#include "platform/app/RunState.h"

namespace {

struct State {
  // Each priority needs its own 1.0f: a slot left out would start at zero and stop time.
  std::array<float, static_cast<size_t>(GameTime::SlowMoPriority::Count)> slowMos{1.0f, 1.0f, 1.0f};
  float originalFixedDelta = quor::Time::DefaultPhysicsStep;
  bool paused = false;
  double fixedTimeOffset = 0.0;
  quor::Event<> onPause;
  quor::Event<> onResume;
};

State& S() { return quor::RunState::Get<State>(); }

}  // namespace

void GameTime::Slow(float timeScale, SlowMoPriority priority) {
  S().slowMos[static_cast<size_t>(priority)] = timeScale;
  UpdateTimeScale();
}

float GameTime::GetTimeScale(SlowMoPriority priority) { return S().slowMos[static_cast<size_t>(priority)]; }

void GameTime::NormalSpeedAll() {
  S().slowMos.fill(1.0f);
  UpdateTimeScale();
}

void GameTime::UpdateTimeScale() {
  State& s = S();
  if (s.paused) {
    quor::Time::SetTimeScale(0.0f);
    return;
  }
  float scale = 1.0f;
  for (float slot : s.slowMos) {
    // Slots run from highest priority down and are not multiplied: Tutorial at 0.5 and Selfie at
    // 0.2 give 0.5.
    if (slot != 1.0f) {
      scale = slot;
      break;
    }
  }
  // A negative or NaN factor stops time like zero does.
  if (!(scale > 0.0f)) scale = 0.0f;
  quor::Time::SetFixedDeltaTime(std::max(scale * s.originalFixedDelta, quor::Time::MinimumPhysicsStep));
  quor::Time::SetTimeScale(scale);
}

void GameTime::Pause() {
  // Pauses do not nest: after two calls, one Resume starts time again.
  if (S().paused) return;
  S().paused = true;
  UpdateTimeScale();
  S().onPause.Raise();
}

void GameTime::Resume() {
  if (!S().paused) return;
  S().paused = false;
  UpdateTimeScale();
  S().onResume.Raise();
}

bool GameTime::Paused() { return S().paused; }
quor::Event<>& GameTime::OnPause() { return S().onPause; }
quor::Event<>& GameTime::OnResume() { return S().onResume; }

// Also true while paused, since the scale is then 0.
bool GameTime::IsSlow() { return quor::Time::TimeScale() < 1.0f; }
float GameTime::FixedDelta() { return quor::Time::FixedDeltaTime(); }
double GameTime::FixedTime() { return quor::Time::FixedElapsed() + S().fixedTimeOffset; }
// Set to 100 at 30 elapsed seconds, the offset is 70, and one second later FixedTime gives 101.
void GameTime::SetFixedTime(double time) { S().fixedTimeOffset = time - quor::Time::FixedElapsed(); }

float GameTime::OriginalFixedDelta() { return S().originalFixedDelta; }
void GameTime::SetOriginalFixedDelta(float step) { S().originalFixedDelta = step; }
