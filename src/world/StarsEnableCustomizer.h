#pragma once

#include "world/ChildrenEnableCustomizer.h"
#include "world/WorldCustomizer.h"

// The stars, unless the look hides them.
class StarsEnableCustomizer : public ChildrenEnableCustomizer {
 protected:
  bool HiddenBy(const WorldCustomizer& look) const override { return look.HideStars; }
};
