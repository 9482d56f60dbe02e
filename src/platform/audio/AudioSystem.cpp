/*
 * Drives the registered sources through each frame and owns the sound device they play on.
 * BeginFrame moves their clocks on whether or not a device is open; LateFrame then passes the
 * listener and each source to the device, so changes made by components in between are heard in
 * the same frame. Sources and listeners are held as plain pointers and must unregister before they
 * are destroyed.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Object.h"

namespace quor {

QUOR_ENGINE_MODULE(AudioSystem, 30, [](const EngineConfig& config) { return std::make_unique<AudioSystem>(config); });

AudioSystem::AudioSystem(const EngineConfig& config) {
  AudioListener::SetVolume(1.0f);
  if (config.headless) {
    Log::Info("Sound is off: running headless");
    return;
  }
  OpenDevice();
}

// Sources are gone by now: scenes unload before facilities.
AudioSystem::~AudioSystem() = default;

// Null when no engine runs or the engine has no sound module yet, so callers must check.
AudioSystem* AudioSystem::Current() { return Engine::Exists() ? Engine::Current().Module<AudioSystem>() : nullptr; }

bool AudioSystem::OpenDevice() {
  if (device_) return true;
  std::string error;
  device_ = OpenAlDevice::Open(error);
  if (!device_) {
    Log::Warning("Sound is off: " + error);
    return false;
  }
  Log::Info("Sound plays on " + device_->Name());
  return true;
}

// Registering twice has no effect; a second entry would advance the source's clock twice a frame.
void AudioSystem::Register(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::Register(AudioListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void AudioSystem::Unregister(AudioListener& listener) { std::erase(listeners_, &listener); }

void AudioSystem::DestroyVoice(uint32_t handle) {
  if (device_) device_->DestroyVoice(handle);
}

void AudioSystem::BeginFrame() {
  // Sound keeps real time; slow motion is the mixer's pitch.
  const float seconds = Time::UnscaledDeltaTime();
  for (AudioSource* s : sources_) s->Advance(seconds);
}

void AudioSystem::LateFrame() {
  if (!device_) return;
  // The listener registered earliest is the one that hears. With none, the ears are at the origin,
  // facing along positive z with y up.
  if (!listeners_.empty()) {
    const Transform& t = listeners_.front()->GetTransform();
    device_->SetListener(t.Position(), t.Forward(), t.Up(), AudioListener::Volume());
  } else {
    device_->SetListener(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0), AudioListener::Volume());
  }
  // Comes after SetListener, so voices start against this frame's listener.
  for (AudioSource* s : sources_) s->Sync(*device_);
  // Once is enough: a fault that lasts would fill the log every frame.
  if (std::string error = device_->TakeError(); !error.empty() && !deviceFailed_) {
    deviceFailed_ = true;
    Log::Error("The sound device failed: " + error);
  }
}

}  // namespace quor
