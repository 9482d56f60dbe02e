#pragma once

#include "platform/scene/Component.h"

// Stays where the current lander is.
class FollowLander : public quor::Component {
 public:
  void OnFrame() override;
};
