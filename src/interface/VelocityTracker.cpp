/*
 * Keeps a short history of touch positions and turns it into a velocity on request. AddPoint drops
 * stale points and appends the new one, and ComputeCurrentVelocity measures the later points
 * against the oldest kept.
 */
#include "interface/VelocityTracker.h"

#include <algorithm>

int VelocityTracker::Count() const {
  int i = 0;
  while (i < NUM_PAST && pastTime_[static_cast<size_t>(i)] != 0.0f) ++i;
  return i;
}

void VelocityTracker::AddPoint(float x, float y, float time) {
  int i = Count();
  int drop = -1;
  for (int k = 0; k < i; ++k) {
    if (pastTime_[static_cast<size_t>(k)] < time - LONGEST_PAST_TIME) drop = k;
  }
  // With ten fresh points the oldest gives way: drop is 0, nine points move down and the new one
  // lands at index 9, where no end mark fits.
  if (i == NUM_PAST && drop == -1) drop = 0;
  if (drop >= 0) {
    const int keep = NUM_PAST - drop - 1;
    std::copy_n(pastX_.begin() + drop + 1, keep, pastX_.begin());
    std::copy_n(pastY_.begin() + drop + 1, keep, pastY_.begin());
    std::copy_n(pastTime_.begin() + drop + 1, keep, pastTime_.begin());
    i -= drop + 1;
  }
  const auto at = static_cast<size_t>(i);
  pastX_[at] = x;
  pastY_[at] = y;
  pastTime_[at] = time;
  if (i + 1 < NUM_PAST) pastTime_[at + 1] = 0.0f;
}

glm::vec2 VelocityTracker::ComputeCurrentVelocity(float units, float maxVelocity) const {
  int n = Count();
  if (n > 3) --n;  // the newest point is left out
  glm::vec2 v(0.0f);
  bool first = true;
  for (int k = 1; k < n; ++k) {
    const auto at = static_cast<size_t>(k);
    const float dt = pastTime_[at] - pastTime_[0];
    if (dt == 0.0f) continue;
    const glm::vec2 now((pastX_[at] - pastX_[0]) / dt * units, (pastY_[at] - pastY_[0]) / dt * units);
    // The running halving favours later points: three velocities weigh 1/4, 1/4 and 1/2.
    v = first ? now : (v + now) * 0.5f;
    first = false;
  }
  return glm::clamp(v, glm::vec2(-maxVelocity), glm::vec2(maxVelocity));
}
