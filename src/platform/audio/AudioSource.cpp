/*
 * Keeps the playback state of a main clip and any number of one-shots, and mirrors it onto device
 * voices. Play, Stop, Pause and SetTime change only the source's own state, except that Stop also
 * gives device voices back. Each frame AudioSystem calls Advance to move the clocks and end
 * finished clips, then Sync to create, start or update the matching voices. The restart flag
 * carries a new start or seek from the first side to the second.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Log.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

namespace quor {

QUOR_COMPONENT(AudioSource);

void AudioSource::Fields(FieldVisitor& f) {
  Component::Fields(f);
  f("Clip", Clip);
  f("Output", Output);
  f("Volume", Volume);
  f("Pitch", Pitch);
  f("Loop", Loop);
  f("PlayOnAwake", PlayOnAwake);
  f("Mute", Mute);
  f("Spatial", Spatial);
  f("MinDistance", MinDistance);
  f("MaxDistance", MaxDistance);
}

// registered_ must be set before Play, which refuses a source without it. PlayOnAwake takes effect
// at every enable, not just the first.
void AudioSource::OnEnable() {
  registered_ = true;
  if (AudioSystem* system = AudioSystem::Current()) system->Register(*this);
  if (PlayOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  registered_ = false;
  if (AudioSystem* system = AudioSystem::Current()) system->Unregister(*this);
}

// Takes its own hold of the clip, so assigning Clip during playback changes nothing until the next
// start. main_.time is left alone so that an earlier SetTime on a stopped source counts.
void AudioSource::Restart() {
  main_.clip = Clip;
  main_.restart = true;
  playing_ = true;
  paused_ = false;
}

void AudioSource::Play() {
  if (!registered_) {
    Log::Warning("Can not play a disabled audio source on " + GetObject().Name());
    return;
  }
  if (!Clip) return;
  if (playing_ && paused_) {
    paused_ = false;
    return;
  }
  // Playing and not paused: begin again from zero. A stopped source keeps its time, so SetTime(3)
  // followed by Play starts 3 seconds in.
  if (playing_) main_.time = 0.0f;
  Restart();
}

void AudioSource::Stop() {
  playing_ = paused_ = false;
  main_.time = 0.0f;
  Release(main_);
  for (auto& v : oneShots_) Release(v);
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!registered_) {
    Log::Warning("Can not play a disabled audio source on " + GetObject().Name());
    return;
  }
  if (!clip) return;
  Voice v;
  v.clip = clip;
  v.volumeScale = volumeScale;
  v.restart = true;
  oneShots_.push_back(std::move(v));
}

// With no clip the length is 0, so the time becomes 0. While playing, the limit comes from the
// clip in use, not from Clip, and the device seeks at the next Sync.
void AudioSource::SetTime(float seconds) {
  const std::shared_ptr<AudioClip>& clip = playing_ ? main_.clip : Clip;
  const float length = clip ? clip->Length() : 0.0f;
  main_.time = std::clamp(seconds, 0.0f, length);
  if (playing_) main_.restart = true;
}

float AudioSource::MixGain() const {
  if (Mute) return 0.0f;
  return Volume * (Output ? Output->Gain() : 1.0f);
}

float AudioSource::EffectiveGain() const { return MixGain() * AudioListener::Volume(); }

float AudioSource::EffectivePitch() const { return Pitch * (Output ? Output->EffectivePitch() : 1.0f); }

// Time runs in clip seconds: 0.02 s at an effective pitch of 1.5 moves the clip on by 0.03 s.
// Pausing holds back the main clip only; one-shots go on.
void AudioSource::Advance(float seconds) {
  const float played = seconds * EffectivePitch();
  if (playing_ && !paused_) {
    main_.time += played;
    const float length = main_.clip->Length();
    if (main_.time >= length) {
      // The overshoot is kept, so a 2 s loop reaching 2.03 s goes on at 0.03 s. A clip of zero
      // length ends instead, since fmod by zero gives no number.
      if (Loop && length > 0.0f) {
        main_.time = std::fmod(main_.time, length);
      } else {
        playing_ = false;
        main_.time = 0.0f;
        Release(main_);
      }
    }
  }
  for (auto& v : oneShots_) {
    v.time += played;
    // Voice does not free its handle when destroyed, so it must be released before the erase
    // below, which uses the same test.
    if (v.time >= v.clip->Length()) Release(v);
  }
  std::erase_if(oneShots_, [](const Voice& v) { return v.time >= v.clip->Length(); });
}

void AudioSource::SyncVoice(OpenAlDevice& device, Voice& voice, bool loop, bool paused) {
  OpenAlDevice::VoiceSettings s;
  // MixGain leaves out the listener's volume, which SetListener applies; with EffectiveGain a
  // listener volume of 0.5 would count twice, as 0.25.
  s.gain = MixGain() * voice.volumeScale;
  s.pitch = EffectivePitch();
  s.loop = loop;
  s.spatial = Spatial;
  s.position = GetTransform().Position();
  s.minDistance = MinDistance;
  s.maxDistance = MaxDistance;
  // When the device has no voice to give, this is tried again at the next Sync. The clock has run
  // on meanwhile, so a voice gained late starts at the current time, not at the beginning.
  if (!voice.handle) {
    voice.handle = device.CreateVoice();
    voice.restart = true;
  }
  if (!voice.handle) return;
  if (voice.restart) {
    device.Start(voice.handle, *voice.clip, voice.time, s);
    voice.restart = false;
  } else {
    device.Update(voice.handle, s);
  }
  // Start always sets the voice playing, so a paused source that was sought is paused again here.
  device.SetPaused(voice.handle, paused);
}

void AudioSource::Sync(OpenAlDevice& device) {
  if (playing_) SyncVoice(device, main_, Loop, paused_);
  for (auto& v : oneShots_) SyncVoice(device, v, false, false);
}

void AudioSource::Release(Voice& voice) {
  if (!voice.handle) return;
  if (AudioSystem* system = AudioSystem::Current()) system->DestroyVoice(voice.handle);
  voice.handle = 0;
}

}  // namespace quor
