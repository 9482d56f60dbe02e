#pragma once

#include "world/PropertyCustomizer.h"

// Shows its object's children unless the look hides them.
class ChildrenEnableCustomizer : public PropertyCustomizer {
 public:
  void Apply() override;

 protected:
  virtual bool HiddenBy(const WorldCustomizer& look) const = 0;
};
