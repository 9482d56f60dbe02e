#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/scene/Component.h"

namespace quor {

class OpenAlDevice;

// Plays clips where its object stands, through a mixer group. Its state (playing, time)
// runs on its own clock, so it answers the same with or without a sound device.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> Clip;
  // The mixer group it plays through ("MainMixer/Effects"); none plays straight out.
  std::shared_ptr<AudioMixerGroup> Output;
  float Volume = 1.0f;
  float Pitch = 1.0f;
  bool Loop = false;
  bool PlayOnAwake = false;
  bool Mute = false;
  // Heard from where the object stands, fading from MinDistance out to MaxDistance;
  // otherwise heard alike everywhere.
  bool Spatial = false;
  float MinDistance = 1.0f;
  float MaxDistance = 500.0f;

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;

  // Starts the clip from the start, or from where SetTime put it; resumes when paused.
  void Play();
  // Ends every sound of the source and rewinds it.
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip once beside the main one, at the source's volume times volumeScale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

  // The main clip plays (not paused).
  bool IsPlaying() const { return playing_ && !paused_; }
  // Seconds into the main clip.
  float Time() const { return main_.time; }
  void SetTime(float seconds);

  // What reaches the ear before distance: volume, the mixer groups' gains and the listener's volume.
  float EffectiveGain() const;
  // The source's pitch times its mixer groups'.
  float EffectivePitch() const;

 private:
  friend class AudioSystem;
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1.0f;
    float time = 0.0f;
    uint32_t handle = 0;   // the device's voice, 0 for none
    bool restart = false;  // the device must start it again at `time`
  };

  // Moves playback on by `seconds` of real time.
  void Advance(float seconds);
  // Hands the state to the sound device.
  void Sync(OpenAlDevice& device);
  void SyncVoice(OpenAlDevice& device, Voice& voice, bool loop, bool paused);
  void Release(Voice& voice);
  // Volume times the mixer groups' gains; the device applies the listener's volume itself.
  float MixGain() const;
  void Restart();

  Voice main_;
  std::vector<Voice> oneShots_;
  bool playing_ = false;
  bool paused_ = false;
  bool registered_ = false;
};

}  // namespace quor
