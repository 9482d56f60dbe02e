/*
 * Plays one clip at a time on the component's object. Play picks a clip by name and poses its
 * start, then OnFrame moves the time on and samples until the clip ends or Stop is called.
 * SampleAt poses without touching the playback.
 */
#include "platform/anim/Animation.h"

#include <cmath>

#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(quor::Animation);

namespace quor {

std::shared_ptr<AnimationClip> Animation::FindShared(const std::string& name) const {
  for (const auto& clip : Clips) {
    if (clip && clip->Name == name) return clip;
  }
  return nullptr;
}

const AnimationClip* Animation::Find(const std::string& name) const { return FindShared(name).get(); }

bool Animation::Play(const std::string& name) {
  auto clip = FindShared(name);
  if (!clip) {
    Log::Warning("No animation clip " + name + " on " + GetObject().Name());
    return false;
  }
  playing_ = clip;
  time_ = 0.0f;
  // Posed at once, so the object does not show its old pose until the next OnFrame.
  clip->Sample(GetObject(), 0.0f);
  return true;
}

void Animation::Stop() { playing_ = nullptr; }

bool Animation::PlayFirst() { return !Clips.empty() && Clips.front() && Play(Clips.front()->Name); }

bool Animation::SampleFirst(float time) { return !Clips.empty() && Clips.front() && SampleAt(Clips.front()->Name, time); }

bool Animation::SampleAt(const std::string& name, float time) {
  const AnimationClip* clip = Find(name);
  if (!clip) return false;
  clip->Sample(GetObject(), time);
  return true;
}

void Animation::OnFrame() {
  if (!playing_) return;
  time_ += Time::DeltaTime();
  // time_ itself keeps growing; the remainder gives the place in the clip: 2.5 s into a 1 s clip
  // samples 0.5. A looping clip without length ends below.
  if (playing_->Loop && playing_->Length > 0.0f) {
    playing_->Sample(GetObject(), std::fmod(time_, playing_->Length));
    return;
  }
  if (time_ >= playing_->Length) {
    playing_->Sample(GetObject(), playing_->Length);
    playing_ = nullptr;
    return;
  }
  playing_->Sample(GetObject(), time_);
}

}  // namespace quor
