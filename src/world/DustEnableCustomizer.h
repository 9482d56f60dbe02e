#pragma once

#include "world/ChildrenEnableCustomizer.h"
#include "world/WorldCustomizer.h"

// The floating dust, unless the look hides it.
class DustEnableCustomizer : public ChildrenEnableCustomizer {
 protected:
  bool HiddenBy(const WorldCustomizer& look) const override { return look.HideDust; }
};
