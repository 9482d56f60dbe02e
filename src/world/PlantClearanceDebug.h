#pragma once

#include "platform/scene/Component.h"

// A developer aid: draws, at its own x, the rays a plant must find clear, from where the plant
// would stand; blue for the rays that look only for platforms, green for the others.
class PlantClearanceDebug : public quor::Component {
 public:
  void OnFrame() override;
};
