#pragma once

#include <memory>
#include <vector>

#include "platform/audio/OpenAlDevice.h"
#include "platform/engine/Engine.h"

namespace quor {

class AudioSource;
class AudioListener;

// The sound facility. Sources keep time on their own clock, moved on at the start of each
// frame; after the late frame their state and the listener's go to the sound device.
// Headless, or with no device, it runs silent and says so once.
class AudioSystem : public EngineModule {
 public:
  explicit AudioSystem(const EngineConfig& config);
  ~AudioSystem() override;

  static AudioSystem* Current();

  // Opens the sound device; false, staying silent, when none opens.
  bool OpenDevice();
  bool HasDevice() const { return device_ != nullptr; }

  void BeginFrame() override;
  void LateFrame() override;

  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  void Register(AudioListener& listener);
  void Unregister(AudioListener& listener);
  void DestroyVoice(uint32_t handle);

 private:
  std::unique_ptr<OpenAlDevice> device_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  bool deviceFailed_ = false;
};

}  // namespace quor
