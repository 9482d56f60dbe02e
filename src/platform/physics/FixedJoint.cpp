/*
 * Registers a joint that adds no fields or behaviour to Joint.
 */
#include "platform/physics/FixedJoint.h"

#include "platform/scene/ComponentRegistry.h"

namespace quor {

QUOR_COMPONENT(FixedJoint);

}  // namespace quor
