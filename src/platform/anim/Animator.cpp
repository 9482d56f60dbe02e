/*
 * Chooses a state from named parameters, advances its clip, fires the events passed and poses the
 * object. Advance does this once per frame: layer times move first, then the state is chosen anew
 * or carried on, and Pose lays the state's clip, its blend clip and the layers over one another in
 * that order. States and layers are found by index or name, so their order in the lists matters.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(quor::Animator);

namespace quor {

void Animator::Fields(FieldVisitor& f) {
  f("States", States);
  f("Layers", Layers);
  f("Speed", Speed);
  f("ApplyRootMotion", ApplyRootMotion);
  f("UnscaledTime", UnscaledTime);
}

void Animator::SetBool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  if (it == bools_.end()) bools_.emplace(std::string(name), value);
  else it->second = value;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::SetFloat(std::string_view name, float value) {
  auto it = floats_.find(name);
  if (it == floats_.end()) floats_.emplace(std::string(name), value);
  else it->second = value;
}

float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::HasLayer(std::string_view name) const {
  for (const AnimatorLayer& layer : Layers) {
    if (layer.Name == name) return true;
  }
  return false;
}

void Animator::SetLayerWeight(std::string_view name, float weight) {
  for (AnimatorLayer& layer : Layers) {
    if (layer.Name == name) layer.Weight = weight;
  }
}

float Animator::LayerWeight(std::string_view name) const {
  for (const AnimatorLayer& layer : Layers) {
    if (layer.Name == name) return layer.Weight;
  }
  return 0.0f;
}

const std::string& Animator::CurrentState() const {
  // A reference is returned, so the empty name has to outlive the call.
  static const std::string none;
  return current_ < 0 ? none : States[static_cast<size_t>(current_)].Name;
}

// The order of States is their priority. A state without conditions holds at once, so those after
// it are not reached.
int Animator::Choose() const {
  for (size_t i = 0; i < States.size(); ++i) {
    bool holds = true;
    for (const AnimatorCondition& c : States[i].When) holds = holds && GetBool(c.Parameter) == c.Value;
    if (holds) return static_cast<int>(i);
  }
  return States.empty() ? -1 : 0;
}

void Animator::OnFrame() { Advance(UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void Animator::Advance(float delta) {
  const int chosen = Choose();
  if (chosen < 0) return;
  delta *= Speed;
  layerTimes_.resize(Layers.size(), 0.0f);
  for (size_t i = 0; i < Layers.size(); ++i) {
    const AnimationClip* clip = Layers[i].Clip.get();
    if (!clip || clip->Length <= 0.0f) continue;
    layerTimes_[i] = std::fmod(layerTimes_[i] + delta, clip->Length);
    // With a negative Speed fmod gives a negative rest: -0.1 in a clip of length 1 becomes 0.9.
    if (layerTimes_[i] < 0.0f) layerTimes_[i] += clip->Length;
  }
  if (chosen != current_) {
    current_ = chosen;
    time_ = 0.0f;
    const AnimatorState& state = States[static_cast<size_t>(current_)];
    Pose();
    // Events fire after `from`, not at it, so -1 lets those at time 0 be heard. The new clip
    // starts at 0 whatever delta was.
    if (state.Clip) FireEvents(*state.Clip, -1.0f, 0.0f);
    return;
  }
  const AnimatorState& state = States[static_cast<size_t>(current_)];
  if (const AnimationClip* clip = state.Clip.get()) {
    float from = time_;
    time_ += delta * state.Speed;
    const float length = clip->Length;
    if (clip->Loop && length > 0.0f) {
      // Each pass through the end hears the rest of the clip, then its start again.
      while (time_ >= length) {
        // In a clip of length 1, going from 0.9 to 1.2 fires what lies after 0.9 up to 1, then,
        // with `from` at -1, what lies from 0 to 0.2.
        FireEvents(*clip, from, length);
        time_ -= length;
        from = -1.0f;
      }
    } else {
      // Once held at the end, `from` equals time_ and the range is empty, so the last events do
      // not repeat.
      time_ = std::min(time_, length);
    }
    FireEvents(*clip, from, time_);
  }
  // A receiver may have destroyed this component during the events, so it is checked before
  // posing.
  if (IsAlive()) Pose();
}

void Animator::Pose() {
  const AnimatorState& state = States[static_cast<size_t>(current_)];
  Object& root = GetObject();
  if (state.Clip) state.Clip->Sample(root, time_);
  if (state.BlendClip && !state.Blend.empty()) {
    const AnimationClip& other = *state.BlendClip;
    float t = time_;
    if (other.Loop && other.Length > 0.0f) t = std::fmod(t, other.Length);
    // The blend clip runs on the state's time, wrapped or held by its own length, and moves the
    // pose just set towards its own.
    other.Sample(root, std::min(t, other.Length), std::clamp(GetFloat(state.Blend), 0.0f, 1.0f));
  }
  for (size_t i = 0; i < Layers.size(); ++i) {
    const AnimatorLayer& layer = Layers[i];
    if (layer.Clip && layer.Weight > 0.0f) layer.Clip->Sample(root, layerTimes_[i], std::min(layer.Weight, 1.0f));
  }
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to) {
  for (const AnimationEvent& e : clip.Events) {
    if (!(e.Time > from && e.Time <= to)) continue;
    bool heard = false;
    for (Component* c : GetObject().GetComponents<Component>()) {
      // The call stands before `|| heard` so that it is made for every receiver; the other way
      // round, the first success would silence the rest.
      if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(c)) heard = receiver->OnAnimationEvent(e.Function, e.Argument) || heard;
    }
    if (!heard) Log::Warning("Animation event " + e.Function + " of " + clip.Name + " has no receiver on " + GetObject().Name());
  }
}

}  // namespace quor
