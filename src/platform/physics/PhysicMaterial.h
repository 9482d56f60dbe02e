#pragma once

#include "platform/scene/Fields.h"

namespace quor {

// How the values of two touching colliders are combined; with different rules on the two
// sides the first of Maximum, Multiply, Minimum, Average wins.
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

// Surface values of a collider, a named resource (data/resources/<name>.json).
struct PhysicMaterial {
  float DynamicFriction = 0.6f;
  float StaticFriction = 0.6f;
  float Bounciness = 0.0f;
  PhysicMaterialCombine FrictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine BounceCombine = PhysicMaterialCombine::Average;

  void Fields(FieldVisitor& f) {
    f("DynamicFriction", DynamicFriction);
    f("StaticFriction", StaticFriction);
    f("Bounciness", Bounciness);
    f("FrictionCombine", FrictionCombine);
    f("BounceCombine", BounceCombine);
  }

  static float Combine(float a, PhysicMaterialCombine ruleA, float b, PhysicMaterialCombine ruleB);
};

}  // namespace quor
