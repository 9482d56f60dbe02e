#pragma once

#include <functional>

#include <glm/glm.hpp>

// What the player input asks of the GUI root: whether a view lies under a screen point,
// and whether the game runs on a TV. Until the GUI root answers, no view lies anywhere;
// tests stand a hit test of their own in its place.
class GuiSeam {
 public:
  static std::function<bool(const glm::vec3& screenPoint)> ViewInPosition;

  static bool HasViewInPosition(const glm::vec3& screenPoint);
  static bool TV();
};
