/*
 * Places a rectangle of the x-y plane in the world in two directions: the bounds carry its corners
 * out to world space, while the point test brings the point into local space, where the
 * rectangle's sides follow the axes.
 */
#include "platform/physics/BoxCollider2D.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

namespace quor {

QUOR_COMPONENT(BoxCollider2D);

void BoxCollider2D::Fields(FieldVisitor& f) {
  Collider2D::Fields(f);
  f("Size", Size);
}

Bounds BoxCollider2D::GetBounds() const {
  const Transform& t = GetTransform();
  const glm::vec2 half = Size * 0.5f;
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (int corner = 0; corner < 4; ++corner) {
    // Bit 0 of corner picks the x side and bit 1 the y side, so corner 2 is (-half.x, +half.y).
    const glm::vec2 local = Offset + glm::vec2(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y);
    const glm::vec3 world = t.TransformPoint(glm::vec3(local, 0.0f));
    lo = glm::min(lo, world);
    hi = glm::max(hi, world);
  }
  const float z = t.Position().z;
  lo.z = hi.z = z;
  return Bounds::FromMinMax(lo, hi);
}

bool BoxCollider2D::OverlapPoint(const glm::vec2& point) const {
  const Transform& t = GetTransform();
  const glm::vec3 local = t.InverseTransformPoint(glm::vec3(point, t.Position().z));
  const glm::vec2 d = glm::abs(glm::vec2(local) - Offset);
  // Without abs a negative Size would give a negative half, which no distance can meet.
  const glm::vec2 half = glm::abs(Size) * 0.5f;
  return d.x <= half.x && d.y <= half.y;
}

}  // namespace quor
