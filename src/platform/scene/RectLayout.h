#pragma once

#include <glm/glm.hpp>

namespace quor {

// A component that lays its object out as a rectangle around a pivot (0..1 on each side):
// what mirroring for right-to-left languages needs to know of an object.
class RectLayout {
 public:
  virtual ~RectLayout() = default;
  virtual glm::vec2 LayoutPivot() const = 0;
  virtual glm::vec2 LayoutSize() const = 0;
};

}  // namespace quor
