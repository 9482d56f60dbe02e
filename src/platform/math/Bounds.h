/*
 * Keeps an axis-aligned box as centre and half size and derives its corners on demand. The tests
 * and both Encapsulate forms work on those corners, and growing rebuilds the box through
 * FromMinMax.
 */
#pragma once

#include <glm/glm.hpp>

namespace quor {

// An axis-aligned box by centre and half size.
struct Bounds {
  glm::vec3 Center{0.0f};
  glm::vec3 Extents{0.0f};

  Bounds() = default;
  Bounds(const glm::vec3& center, const glm::vec3& size) : Center(center), Extents(size * 0.5f) {}
  // Corners (0,0,0) and (4,2,2) give centre (2,1,1) and extents (2,1,1). The corners are not
  // sorted, so min must not exceed max.
  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) { return Bounds((min + max) * 0.5f, max - min); }

  glm::vec3 Size() const { return Extents * 2.0f; }
  glm::vec3 Min() const { return Center - Extents; }
  glm::vec3 Max() const { return Center + Extents; }

  bool Contains(const glm::vec3& p) const {
    const glm::vec3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Faces count, so boxes that only touch intersect.
  bool Intersects(const Bounds& o) const {
    const glm::vec3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
  // A default box is the point at the origin, so growing one keeps the origin inside.
  void Encapsulate(const glm::vec3& p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
  void Encapsulate(const Bounds& b) {
    *this = FromMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max()));
  }
  bool operator==(const Bounds&) const = default;
};

}  // namespace quor
