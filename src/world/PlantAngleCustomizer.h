#pragma once

#include "world/PropertyCustomizer.h"

// Scales the random rotation of the plants of its generator by the look's factor.
class PlantAngleCustomizer : public PropertyCustomizer {
 public:
  void Apply() override;
};
