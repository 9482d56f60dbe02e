#pragma once

#include "world/ChildrenEnableCustomizer.h"
#include "world/WorldCustomizer.h"

// The shared sky, unless the look brings its own.
class SkyEnableCustomizer : public ChildrenEnableCustomizer {
 protected:
  bool HiddenBy(const WorldCustomizer& look) const override { return look.CustomSky; }
};
