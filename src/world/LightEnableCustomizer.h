#pragma once

#include "world/PropertyCustomizer.h"

// Keeps the light on its object is on unless the look brings its own light.
class LightEnableCustomizer : public PropertyCustomizer {
 public:
  void Apply() override;
};
