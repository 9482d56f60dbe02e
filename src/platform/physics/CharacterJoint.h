#pragma once

#include "platform/physics/Joint.h"

namespace quor {

// A ball joint for limbs: twist about Axis between the low and high limits, and swing about
// SwingAxis (Swing1Limit) and about the axis normal to both (Swing2Limit). Angles in degrees,
// axes in the object's local space.
class CharacterJoint : public Joint {
 public:
  glm::vec3 Axis{1.0f, 0.0f, 0.0f};
  glm::vec3 SwingAxis{0.0f, 1.0f, 0.0f};
  float LowTwistLimit = -20.0f;
  float HighTwistLimit = 70.0f;
  float Swing1Limit = 40.0f;
  float Swing2Limit = 40.0f;

  void Fields(FieldVisitor& f) override;
};

}  // namespace quor
