#pragma once

#include "platform/physics/Joint.h"

namespace quor {

// Keeps the two bodies in their relative placement.
class FixedJoint : public Joint {};

}  // namespace quor
