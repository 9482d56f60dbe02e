/*
 * Evaluates keyframed curves and writes the results to the local transforms below a root object.
 * Sample looks up each curve's target by path and skips those it cannot find.
 */
#include "platform/anim/AnimationClip.h"

#include "platform/scene/Object.h"

namespace quor {

glm::vec3 AnimationCurve::Evaluate(float time) const {
  if (Keys.empty()) return glm::vec3(0.0f);
  if (time <= Keys.front().Time) return Keys.front().Value;
  for (size_t i = 1; i < Keys.size(); ++i) {
    const Keyframe& a = Keys[i - 1];
    const Keyframe& b = Keys[i];
    // Keys must be in time order, as the first one not before the time ends the search. Between
    // keys at 1 and 3, time 1.5 gives t = 0.25.
    if (time <= b.Time) {
      const float span = b.Time - a.Time;
      const float t = span > 0.0f ? (time - a.Time) / span : 1.0f;
      return glm::mix(a.Value, b.Value, t);
    }
  }
  return Keys.back().Value;
}

void AnimationClip::Sample(Object& root, float time, float weight) const {
  if (weight <= 0.0f) return;
  const bool whole = weight >= 1.0f;
  for (const auto& curve : Curves) {
    Transform* target = curve.Path.empty() ? &root.GetTransform() : root.GetTransform().Find(curve.Path);
    if (!target) continue;
    const glm::vec3 v = curve.Evaluate(time);
    if (curve.Property == "position") {
      // A partial weight mixes from the present pose, so whatever lies beneath must be sampled
      // first.
      target->SetLocalPosition(whole ? v : glm::mix(target->LocalPosition(), v, weight));
    } else if (curve.Property == "rotation") {
      const glm::quat q = EulerToQuat(v);
      target->SetLocalRotation(whole ? q : glm::slerp(target->LocalRotation(), q, weight));
    } else if (curve.Property == "scale") {
      target->SetLocalScale(whole ? v : glm::mix(target->LocalScale(), v, weight));
    }
  }
}

}  // namespace quor
