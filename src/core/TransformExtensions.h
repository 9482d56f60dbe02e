#pragma once

#include "platform/scene/Transform.h"

class TransformExtensions {
 public:
  // Adds (x, y, z) to the world position: every shift of the floating origin moves objects with it.
  static void AbsoluteTranslate(quor::Transform& transform, float x, float y, float z) {
    transform.SetPosition(transform.Position() + glm::vec3(x, y, z));
  }
};
