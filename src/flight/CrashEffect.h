#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

// What the lander's death asks of the crash effect on its object (the bone exploder): burst
// the model apart, or melt it into an absorbing floor.
class CrashEffect : public quor::Component {
 public:
  virtual void Explode(const glm::vec3& collisionVelocity) = 0;
  virtual void ExplodeAndAbsorb(const glm::vec3& collisionVelocity, quor::Transform& floor) = 0;
};
