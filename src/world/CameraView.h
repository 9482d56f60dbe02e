#pragma once

#include <optional>
#include <utility>

#include "core/Slot.h"

// The stretch of world x that the main camera shows at a depth (the game plane is z = 0):
// a slot (see core/Slot.h) that the main camera rig fills while it lives. Tests and tools
// may stand in for it; without an answer nothing is visible.
class CameraView {
 public:
  static Slot<std::optional<std::pair<float, float>>(float z)> Stretch;

  static std::optional<std::pair<float, float>> VisibleAt(float z) { return Stretch(z); }
};
