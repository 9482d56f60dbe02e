#pragma once

#include <functional>
#include <optional>
#include <utility>

// The stretch of world x that the main camera shows at a depth (the game plane is z = 0).
// The camera rig answers it; until a rig is made the answer comes from whoever sets
// Stretch (the camera code, tests, tools), and nothing is visible without one.
class CameraView {
 public:
  using StretchAt = std::function<std::optional<std::pair<float, float>>(float z)>;

  static std::optional<std::pair<float, float>> VisibleAt(float z) {
    return Stretch() ? Stretch()(z) : std::nullopt;
  }
  static StretchAt& Stretch() {
    static StretchAt stretch;
    return stretch;
  }
};
