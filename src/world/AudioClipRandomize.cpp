/*
 * Compares the source's playing state with that of the previous frame and swaps the clip when
 * playing has just stopped. It does not start the source again, so whatever plays it next gets the
 * new clip.
 */
#include "world/AudioClipRandomize.h"

#include "platform/app/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(AudioClipRandomize);

void AudioClipRandomize::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("Clips", Clips);
}

void AudioClipRandomize::OnBegin() {
  source_.Reset(GetComponent<quor::AudioSource>());
}

void AudioClipRandomize::OnFrame() {
  if (!source_) return;
  const int count = static_cast<int>(Clips.size());
  if (wasPlaying_ && !source_->IsPlaying() && count > 1) {
    // At most ten draws; the tenth is kept whatever it is.
    int clip = quor::Random::Range(0, count);
    // lastClip_ starts at -1, so the first draw stands at once; later draws repeat while they
    // match the previous pick.
    for (int draw = 1; draw < 10 && clip == lastClip_; ++draw) clip = quor::Random::Range(0, count);
    source_->Clip = Clips[static_cast<size_t>(clip)];
    lastClip_ = clip;
  }
  wasPlaying_ = source_->IsPlaying();
}
