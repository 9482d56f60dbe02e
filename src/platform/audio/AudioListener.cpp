#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/scene/ComponentRegistry.h"

namespace quor {
namespace {

float volume = 1.0f;

}  // namespace

QUOR_COMPONENT(AudioListener);

float AudioListener::Volume() { return volume; }
void AudioListener::SetVolume(float v) { volume = std::max(v, 0.0f); }

void AudioListener::OnEnable() {
  Component::OnEnable();
  if (AudioSystem* system = AudioSystem::Current()) system->Register(*this);
}

void AudioListener::OnDisable() {
  Component::OnDisable();
  if (AudioSystem* system = AudioSystem::Current()) system->Unregister(*this);
}

}  // namespace quor
