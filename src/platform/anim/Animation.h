#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/scene/Component.h"

namespace quor {

// Plays named keyframed clips on its object, one at a time, on scaled game time.
class Animation : public Component {
 public:
  std::vector<std::shared_ptr<AnimationClip>> Clips;

  void Fields(FieldVisitor& f) override { f("Clips", Clips); }
  void OnFrame() override;

  // Starts the clip of that name from its beginning; false (logged) when there is none.
  bool Play(const std::string& name);
  // The first clip, for objects that carry one sequence.
  bool PlayFirst();
  bool SampleFirst(float time);
  void Stop();
  bool IsPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(const std::string& name) const { return playing_ && playing_->Name == name; }
  // Poses the object as the clip has it at `time`, without playing it.
  bool SampleAt(const std::string& name, float time);
  const AnimationClip* Find(const std::string& name) const;

 private:
  std::shared_ptr<AnimationClip> playing_;
  std::shared_ptr<AnimationClip> FindShared(const std::string& name) const;
  float time_ = 0.0f;
};

}  // namespace quor
