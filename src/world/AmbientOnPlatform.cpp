/*
 * OnFrame compares the lander's state with the source's and starts a Fade when they disagree.
 * While one runs, fading_ holds further checks back, so a take-off during a fade-in is handled
 * after it ends.
 */
#include "world/AmbientOnPlatform.h"

#include "platform/scene/Object.h"
#include "core/Game.h"
#include "flight/AudioFade.h"
#include "platform/app/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

QUOR_COMPONENT(AmbientOnPlatform);

void AmbientOnPlatform::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("Source", Source);
  f("FadeInTime", FadeInTime);
  f("FadeOutTime", FadeOutTime);
  f("FadeInWait", FadeInWait);
  f("RestartOnPlay", RestartOnPlay);
}

void AmbientOnPlatform::OnBegin() {
  if (!Source) Source = GetComponent<quor::AudioSource>();
}

void AmbientOnPlatform::OnFrame() {
  if (!Source || !Game::HasInstance() || fading_) return;
  const Game& game = Game::Instance();
  const bool playing = Source->IsPlaying();
  if (game.OnPlatform && !playing && quor::Time::Elapsed() > game.LandTime + FadeInWait) {
    if (RestartOnPlay) Source->SetTime(0.0f);
    // Silenced before Play so that no full-volume sound slips out before the fade.
    Source->Volume = 0.0f;
    Source->Play();
    StartRoutine(Fade(0.0f, 1.0f, FadeInTime, false));
  } else if (!game.OnPlatform && playing) {
    StartRoutine(Fade(1.0f, 0.0f, FadeOutTime, true));
  }
}

quor::Routine AmbientOnPlatform::Fade(float from, float to, float seconds, bool end) {
  fading_ = true;
  co_await AudioFade(Source, from, to, seconds, false);
  if (Source && end) {
    // Pause keeps the position, so the next Play goes on from there.
    if (RestartOnPlay) Source->Stop();
    else Source->Pause();
  }
  fading_ = false;
}
