#pragma once

#include "platform/scene/Component.h"
#include "world/PrefabInterface.h"

// A body the tractor beam can lift (a cow): it starts still at its place whenever it is
// enabled, and each placed instance faces its own fixed way.
class Abductable : public quor::Component, public PrefabInterface {
 public:
  void OnEnable() override;
  void Place(int index) override;
  // The facing of instance `index`, in degrees about the vertical.
  static float Yaw(int index);
};
