#pragma once

#include "world/PropertyCustomizer.h"

// Keeps the ambient sound on its object plays unless the look brings its own.
class AmbientEnableCustomizer : public PropertyCustomizer {
 public:
  void Apply() override;
};
