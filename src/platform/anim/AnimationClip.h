#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Fields.h"

namespace quor {

class Object;

struct Keyframe {
  float Time = 0.0f;
  glm::vec3 Value{0.0f};
  void Fields(FieldVisitor& f) {
    f("Time", Time);
    f("Value", Value);
  }
};

// One animated property of one object: "position", "rotation" (Euler degrees) or "scale",
// local to the object at Path below the animated root ("" for the root itself).
struct AnimationCurve {
  std::string Path;
  std::string Property = "position";
  std::vector<Keyframe> Keys;
  void Fields(FieldVisitor& f) {
    f("Path", Path);
    f("Property", Property);
    f("Keys", Keys);
  }
  // Linear between keys, held before the first and after the last.
  glm::vec3 Evaluate(float time) const;
};

// A named moment of a clip: an animator passing it calls `Function` (with `Argument`) on the
// components of its object that take animation events.
struct AnimationEvent {
  float Time = 0.0f;
  std::string Function;
  std::string Argument;
  void Fields(FieldVisitor& f) {
    f("Time", Time);
    f("Function", Function);
    f("Argument", Argument);
  }
};

// A keyframed clip, loaded from resources/<name>.json.
struct AnimationClip {
  std::string Name;
  float Length = 0.0f;
  bool Loop = false;
  std::vector<AnimationCurve> Curves;
  std::vector<AnimationEvent> Events;
  void Fields(FieldVisitor& f) {
    f("Name", Name);
    f("Length", Length);
    f("Loop", Loop);
    f("Curves", Curves);
    f("Events", Events);
  }
  // Poses the objects under root as the clip has them at `time`; a weight below 1 moves them only
  // that far from their present pose.
  void Sample(Object& root, float time, float weight = 1.0f) const;
};

}  // namespace quor
