/*
 * Answers ray and point queries by testing the bounds of the enabled 2D colliders one after
 * another. Hits go straight into the caller's span in sorted order, so when it is full the best
 * ones are what remains. A point query is a ray query with zero direction, which switches from the
 * bounds test to the collider's own point test.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider2D.h"
#include "platform/scene/Object.h"

namespace quor {
namespace {

// Where the segment enters the box, as a distance along it; negative when it misses.
float EntryDistance(const Bounds& box, const glm::vec2& origin, const glm::vec2& direction, float distance) {
  // Starting at 0 makes an origin inside the box enter at 0. For x from 2 to 4, origin 0 and
  // direction 1, the interval becomes 2 to 4 and 2 is returned.
  float near = 0.0f, far = distance;
  for (int axis = 0; axis < 2; ++axis) {
    const float lo = box.Min()[axis], hi = box.Max()[axis];
    // A ray parallel to this axis would divide by almost zero; it can hit just when it already
    // lies between the two sides.
    if (std::abs(direction[axis]) < 1e-12f) {
      if (origin[axis] < lo || origin[axis] > hi) return -1.0f;
      continue;
    }
    float t0 = (lo - origin[axis]) / direction[axis], t1 = (hi - origin[axis]) / direction[axis];
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
    if (near > far) return -1.0f;
  }
  return near;
}

bool Before(const RaycastHit2D& a, float aZ, const RaycastHit2D& b, float bZ) {
  if (a.distance != b.distance) return a.distance < b.distance;
  return aZ < bZ;
}

// Inserts in order into the first `count` results, dropping what falls off the end.
void Insert(std::span<RaycastHit2D> results, int& count, const RaycastHit2D& hit) {
  const float z = hit.collider->GetTransform().Position().z;
  int at = count;
  while (at > 0 && Before(hit, z, results[at - 1], results[at - 1].collider->GetTransform().Position().z)) --at;
  if (at >= static_cast<int>(results.size())) return;
  // When the span is full, this is its last slot, whose old hit is overwritten by the shift.
  const int last = std::min(count, static_cast<int>(results.size()) - 1);
  for (int i = last; i > at; --i) results[i] = results[i - 1];
  results[at] = hit;
  count = std::min(count + 1, static_cast<int>(results.size()));
}

bool OnMask(const Collider2D& c, uint32_t mask) {
  return (mask & (1u << (static_cast<uint32_t>(c.GetObject().Layer()) & 31u))) != 0;
}

}  // namespace

int Physics2D::RaycastNonAlloc(const glm::vec2& origin, const glm::vec2& direction, std::span<RaycastHit2D> results,
                               float distance, uint32_t layerMask) {
  if (results.empty()) return 0;
  const bool point = glm::dot(direction, direction) < 1e-12f;
  int count = 0;
  for (Collider2D* c : Collider2D::AllEnabled()) {
    if (!c->IsActiveAndEnabled() || !OnMask(*c, layerMask)) continue;
    if (point) {
      if (c->OverlapPoint(origin)) Insert(results, count, {c, origin, 0.0f});
      continue;
    }
    const float at = EntryDistance(c->GetBounds(), origin, direction, distance);
    if (at >= 0.0f) Insert(results, count, {c, origin + direction * at, at});
  }
  return count;
}

int Physics2D::OverlapPointNonAlloc(const glm::vec2& point, std::span<RaycastHit2D> results, uint32_t layerMask) {
  return RaycastNonAlloc(point, glm::vec2(0.0f), results, 0.0f, layerMask);
}

}  // namespace quor
