/*
 * Adds the twist and swing axes and their limits to the fields Joint visits; joining and leaving
 * the world stay with Joint.
 */
#include "platform/physics/CharacterJoint.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace quor {

QUOR_COMPONENT(CharacterJoint);

void CharacterJoint::Fields(FieldVisitor& f) {
  Joint::Fields(f);
  f("Axis", Axis);
  f("SwingAxis", SwingAxis);
  f("LowTwistLimit", LowTwistLimit);
  f("HighTwistLimit", HighTwistLimit);
  f("Swing1Limit", Swing1Limit);
  f("Swing2Limit", Swing2Limit);
}

}  // namespace quor
