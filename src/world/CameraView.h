#pragma once

#include <functional>
#include <optional>
#include <utility>

// The stretch of world x that the main camera shows at a depth (the game plane is z = 0).
// The main camera rig installs the answer while it lives; tests and tools may stand in for
// it, and without one nothing is visible.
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
