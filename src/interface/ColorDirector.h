#pragma once

#include <glm/glm.hpp>

#include "core/BaseComponent.h"
#include "platform/anim/SequenceTargets.h"

// A colour that sequences animate, written to the "_Color" and "_TintColor" of the mesh
// renderer on the same object through a property block (the material stays shared).
class ColorDirector : public BaseComponent, public quor::ColorTarget {
 public:
  glm::vec4 GetColor() const override { return color_; }
  void SetColor(const glm::vec4& color) override;

 private:
  glm::vec4 color_{1.0f};
};
