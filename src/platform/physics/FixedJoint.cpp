#include "platform/physics/FixedJoint.h"

#include "platform/scene/ComponentRegistry.h"

namespace quor {

QUOR_ENGINE_COMPONENT(FixedJoint);

}  // namespace quor
