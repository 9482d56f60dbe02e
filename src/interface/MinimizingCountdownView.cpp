/*
 * Each return to the foreground drops the countdown under way and starts a fresh one, which mutes
 * and freezes the game, waits for the intro to end and then releases both.
 */
#include "interface/MinimizingCountdownView.h"

#include "core/GameTime.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioListener.h"
#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(MinimizingCountdownView);

void MinimizingCountdownView::OnApplicationPause(bool paused) {
  if (paused) return;
  // A countdown left running would restore sound and time while the new one still counts.
  StopAllRoutines();
  StartRoutine(Countdown());
}

quor::Routine MinimizingCountdownView::Countdown() {
  quor::Log::Info("MinimizingCountdownCoroutine");
  counting_ = true;
  quor::AudioListener::SetVolume(0.0f);
  GameTime::Pause();
  Show();
  co_await quor::EndOfFrame();
  // A restarted countdown replaces the intro of the one before: only the last one's end counts.
  const int mine = ++countdowns_;
  introDone_ = false;
  // Without an "Intro" the game is released right after the end-of-frame wait.
  if (HasSequence("Intro")) {
    Play("Intro", [this, mine] {
      if (mine == countdowns_) introDone_ = true;
    });
    while (!introDone_) co_await quor::NextFrame();
  }
  Hide();
  quor::AudioListener::SetVolume(1.0f);
  GameTime::Resume();
  counting_ = false;
}
