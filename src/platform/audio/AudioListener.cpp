/*
 * Registers the listener with the current audio system while it is enabled, and keeps the master
 * volume in RunState, so each run starts again at 1.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/app/RunState.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/ComponentRegistry.h"

namespace quor {
namespace {

// The master volume of this run.
struct Master {
  float volume = 1.0f;
};

float& MasterVolume() { return RunState::Get<Master>().volume; }

}  // namespace

QUOR_COMPONENT(AudioListener);

float AudioListener::Volume() { return MasterVolume(); }
// Negative volumes become 0; there is no upper limit, so values above 1 are kept.
void AudioListener::SetVolume(float v) { MasterVolume() = std::max(v, 0.0f); }

void AudioListener::OnEnable() {
  // With no current audio system, the listener is not registered.
  if (AudioSystem* system = AudioSystem::Current()) system->Register(*this);
}

void AudioListener::OnDisable() {
  if (AudioSystem* system = AudioSystem::Current()) system->Unregister(*this);
}

}  // namespace quor
