#pragma once

#include <string>

namespace quor {

class AudioMixer;

// A group of an audio mixer: its volume in decibels and its pitch apply to every source
// that plays through it and through its child groups.
class AudioMixerGroup {
 public:
  AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent, float volumeDb, float pitch)
      : mixer_(mixer), name_(std::move(name)), parent_(parent), volume_(volumeDb), pitch_(pitch) {}

  AudioMixer& Mixer() const { return mixer_; }
  const std::string& Name() const { return name_; }
  AudioMixerGroup* Parent() const { return parent_; }

  float Volume() const { return volume_; }
  void SetVolume(float decibels) { volume_ = decibels; }
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch) { pitch_ = pitch < 0.0f ? 0.0f : pitch; }

  // The linear gain of this group and its parents together.
  float Gain() const;
  // This group's pitch times its parents'.
  float EffectivePitch() const;

  static float DecibelsToGain(float decibels);

 private:
  AudioMixer& mixer_;
  std::string name_;
  AudioMixerGroup* parent_;
  float volume_;
  float pitch_;
};

}  // namespace quor
