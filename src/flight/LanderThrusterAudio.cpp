/*
 * Drives one looping sound from the lander's thruster state, frame by frame. The mixer level is
 * written first, even while silent; then playing_ detects the start and the stop, each of which
 * replaces any running fade. While the loop plays, the thrust time left lowers its pitch.
 */
#include "flight/LanderThrusterAudio.h"

#include "platform/scene/Object.h"
#include "core/Tween.h"
#include "flight/AudioFade.h"
#include "flight/Lander.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

QUOR_COMPONENT(LanderThrusterAudio);

void LanderThrusterAudio::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("Loop", Loop);
  f("PitchChangeTime", PitchChangeTime);
  f("FinalPitch", FinalPitch);
  f("FadeOutTime", FadeOutTime);
  f("FadeInTime", FadeInTime);
  f("RestartOnPlay", RestartOnPlay);
}

void LanderThrusterAudio::OnWake() {
  if (Loop && Loop->Output) Loop->Output->Mixer().GetAuthoredFloat(VolumeParameter, defaultVolume_);
}

void LanderThrusterAudio::OnBegin() {
  lander_ = GetComponent<Lander>();
}

float LanderThrusterAudio::PitchFor(float thrusterTimeLeft) const {
  // The second test also keeps a zero PitchChangeTime out of the division below.
  if (thrusterTimeLeft >= PitchChangeTime || PitchChangeTime <= 0.0f) return 1.0f;
  // With the defaults, 0.45 s left is halfway, so k is 0.5 and the pitch is 1 - 0.2 * 0.5 = 0.9.
  const float k = Tween::CubicEaseInOut(1.0f - thrusterTimeLeft / PitchChangeTime, 0.0f, 1.0f, 1.0f);
  return 1.0f + (FinalPitch - 1.0f) * k;
}

void LanderThrusterAudio::OnFrame() {
  if (!Loop || !lander_) return;
  if (Loop->Output) {
    const bool both = lander_->LeftThrusterOn() && lander_->RightThrusterOn();
    Loop->Output->Mixer().SetFloat(VolumeParameter, defaultVolume_ + (both ? BothBoost : 0.0f));
  }
  const bool on = lander_->Thrusters();
  if (!on && !playing_) return;
  if (playing_ && !on) {
    StopRoutine(fade_);
    // Fading from the current volume avoids a jump when the thrusters stop during a fade-in.
    fade_ = StartRoutine(AudioFade(Loop, Loop->Volume, 0.0f, FadeOutTime, true));
    playing_ = false;
    return;
  }
  if (!playing_) {
    StopRoutine(fade_);
    // The previous run may have ended with the pitch lowered.
    Loop->Pitch = 1.0f;
    if (FadeInTime != 0.0f) {
      fade_ = StartRoutine(AudioFade(Loop, 0.0f, 1.0f, FadeInTime, false));
    } else {
      Loop->Volume = 1.0f;
    }
    Loop->Play();
    if (RestartOnPlay) Loop->SetTime(0.0f);
    playing_ = true;
  }
  const float left = lander_->ThrusterTimeLeft();
  if (left < PitchChangeTime) Loop->Pitch = PitchFor(left);
}
