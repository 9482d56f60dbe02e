#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/scene/Component.h"

namespace quor {

// What a component implements to hear a clip's events; the animator calls it on every such
// component of its own object. True when it knew the function.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual bool OnAnimationEvent(const std::string& function, const std::string& argument) = 0;
};

// A bool parameter an animator state asks for.
struct AnimatorCondition {
  std::string Parameter;
  bool Value = true;
  void Fields(FieldVisitor& f) {
    f("Parameter", Parameter);
    f("Value", Value);
  }
};

// A clip played while all its conditions hold. With `Blend` naming a float parameter, the pose
// moves from `Clip` (at 0) to `BlendClip` (at 1) as that parameter goes.
struct AnimatorState {
  std::string Name;
  std::shared_ptr<AnimationClip> Clip;
  std::vector<AnimatorCondition> When;
  float Speed = 1.0f;
  std::string Blend;
  std::shared_ptr<AnimationClip> BlendClip;
  void Fields(FieldVisitor& f) {
    f("Name", Name);
    f("Clip", Clip);
    f("When", When);
    f("Speed", Speed);
    f("Blend", Blend);
    f("BlendClip", BlendClip);
  }
};

// A looping clip laid over the states' pose, mixed in by its weight (0 leaves the pose alone).
struct AnimatorLayer {
  std::string Name;
  std::shared_ptr<AnimationClip> Clip;
  float Weight = 0.0f;
  void Fields(FieldVisitor& f) {
    f("Name", Name);
    f("Clip", Clip);
    f("Weight", Weight);
  }
};

// Plays one of its states' clips on its object, chosen by named parameters: each frame the first
// state whose conditions all hold plays (the first state when none does); a change of state starts
// the new clip from its beginning. Events the clip passes reach the object's receivers. Parameters
// nobody declared read false or 0. `Speed` scales the time of the states and the layers alike.
class Animator : public Component {
 public:
  std::vector<AnimatorState> States;
  std::vector<AnimatorLayer> Layers;
  float Speed = 1.0f;
  // Kept for scenes that name it: clips here move bones, never the body.
  bool ApplyRootMotion = false;
  bool UnscaledTime = false;

  void Fields(FieldVisitor& f) override;
  void OnFrame() override;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  bool HasLayer(std::string_view name) const;
  // Layers nobody declared take no weight and read 0.
  void SetLayerWeight(std::string_view name, float weight);
  float LayerWeight(std::string_view name) const;

  // The state playing now ("" before the first frame or without states), and its clip's time.
  const std::string& CurrentState() const;
  float StateTime() const { return time_; }
  // Runs the state choice and the clip as a frame of `delta` seconds would.
  void Advance(float delta);

 private:
  int Choose() const;
  void FireEvents(const AnimationClip& clip, float from, float to);
  void Pose();

  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, float, std::less<>> floats_;
  int current_ = -1;
  float time_ = 0.0f;
  std::vector<float> layerTimes_;
};

}  // namespace quor
