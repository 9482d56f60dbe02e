#pragma once

#include <glm/glm.hpp>

namespace quor {

// An axis-aligned rectangle by its lower-left corner and size (y grows upwards).
struct Rect {
  float X = 0.0f;
  float Y = 0.0f;
  float Width = 0.0f;
  float Height = 0.0f;

  static Rect FromMinMax(const glm::vec2& min, const glm::vec2& max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }
  glm::vec2 Min() const { return {X, Y}; }
  glm::vec2 Max() const { return {X + Width, Y + Height}; }
  glm::vec2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
  glm::vec2 Size() const { return {Width, Height}; }
  bool Contains(const glm::vec2& p) const { return p.x >= X && p.x < X + Width && p.y >= Y && p.y < Y + Height; }
  bool operator==(const Rect&) const = default;
};

// A rectangle of whole pixels.
struct RectInt {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const RectInt&) const = default;
};

}  // namespace quor
