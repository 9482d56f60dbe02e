#pragma once

#include <cstdint>
#include <span>

#include <glm/glm.hpp>

#include "platform/scene/Layers.h"

namespace quor {

class Collider2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  glm::vec2 point{0.0f};
  // Along the ray, in world units; 0 for a ray that starts on the shape.
  float distance = 0.0f;
};

// Queries over the 2D colliders, in the x-y plane.
class Physics2D {
 public:
  // Every collider on a layer of `layerMask` that the segment from `origin` along the unit
  // `direction` for `distance` meets, written into `results` (the rest are dropped);
  // returns how many were written. A zero direction tests the origin alone. Order: nearest
  // along the ray first, then lowest world z (the nearest to a GUI camera looking along +z),
  // then the order of enabling.
  static int RaycastNonAlloc(const glm::vec2& origin, const glm::vec2& direction, std::span<RaycastHit2D> results,
                             float distance = 1e30f, uint32_t layerMask = Layers::Everything);
  // The colliders under a world point, in the same order.
  static int OverlapPointNonAlloc(const glm::vec2& point, std::span<RaycastHit2D> results,
                                  uint32_t layerMask = Layers::Everything);
};

}  // namespace quor
