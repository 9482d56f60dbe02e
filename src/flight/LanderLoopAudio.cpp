/*
 * Switches the loop on changes: each frame compares Quiet with `playing_` and acts only when the
 * two call for a switch, so a change starts one fade or one playback.
 */
#include "flight/LanderLoopAudio.h"

#include "platform/scene/Object.h"
#include "core/Game.h"
#include "flight/AudioFade.h"
#include "flight/Lander.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

QUOR_COMPONENT(LanderLoopAudio);

void LanderLoopAudio::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("Loop", Loop);
  f("RestartOnPlay", RestartOnPlay);
  f("WaitForLaunchClip", WaitForLaunchClip);
}

void LanderLoopAudio::OnBegin() {
  lander_ = GetComponent<Lander>();
}

bool LanderLoopAudio::Quiet() const {
  if (!Game::HasInstance() || !Game::Instance().Ready || Game::Instance().OnPlatform) return true;
  // Without a lander or a launch sound there is nothing to wait for.
  return WaitForLaunchClip && lander_ && lander_->LaunchSound && lander_->LaunchSound->IsPlaying();
}

void LanderLoopAudio::OnFrame() {
  if (!Loop) return;
  const bool quiet = Quiet();
  if (quiet && playing_) {
    fadeOut_ = StartRoutine(AudioFade(Loop, 1.0f, 0.0f, FadeOutTime, true));
    playing_ = false;
  } else if (!quiet && !playing_) {
    // A fade still running would go on lowering the volume restored below.
    StopRoutine(fadeOut_);
    Loop->Pitch = 1.0f;
    Loop->Volume = 1.0f;
    // Without a restart, a loop caught mid-fade carries on from where it is.
    if (RestartOnPlay) {
      Loop->SetTime(0.0f);
      Loop->Play();
    } else if (!Loop->IsPlaying()) {
      Loop->Play();
    }
    playing_ = true;
  }
}
