/*
 * Merges the values of two surfaces by ranking their rules and applying the higher one, so
 * swapping the sides changes nothing.
 */
#include "platform/physics/PhysicMaterial.h"

#include <algorithm>

namespace quor {
namespace {

int Priority(PhysicMaterialCombine rule) {
  switch (rule) {
    case PhysicMaterialCombine::Maximum: return 3;
    case PhysicMaterialCombine::Multiply: return 2;
    case PhysicMaterialCombine::Minimum: return 1;
    case PhysicMaterialCombine::Average: return 0;
  }
  return 0;
}

}  // namespace

float PhysicMaterial::Combine(float a, PhysicMaterialCombine ruleA, float b, PhysicMaterialCombine ruleB) {
  // A tie means both sides have the same rule. 0.6 with Average and 0.2 with Minimum give 0.2, as
  // Minimum ranks 1 and Average 0.
  switch (Priority(ruleA) >= Priority(ruleB) ? ruleA : ruleB) {
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Average: break;
  }
  return (a + b) * 0.5f;
}

}  // namespace quor
