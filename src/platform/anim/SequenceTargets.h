#pragma once

#include <string>

#include <glm/glm.hpp>

namespace quor {

// What a sequence's colour track animates: a component that implements this on the
// track's target object (the GUI's colour director does).
class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual glm::vec4 GetColor() const = 0;
  virtual void SetColor(const glm::vec4& color) = 0;
};

// What a sequence's text track animates: a text component on the track's target object.
class TextTarget {
 public:
  virtual ~TextTarget() = default;
  virtual std::string GetText() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

}  // namespace quor
