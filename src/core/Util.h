#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Transform.h"

// Small geometry helpers.
class Util {
 public:
  // The signed angle in degrees (-180 to 180) from dir1 to dir2, both projected on the
  // plane with normal `plane`; positive counter-clockwise seen from the normal's tip.
  static float AngleInPlane(const glm::vec3& dir1, const glm::vec3& dir2, const glm::vec3& plane);
  // Gives the object of `transform` and all its descendants the layer, depth first.
  static void ChangeLayer(quor::Transform& transform, int layer);
  // The screen-safe boxes always keep the notch margins.
  static bool IsIPhoneX() { return true; }
};
