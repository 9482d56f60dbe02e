#pragma once

#include "platform/scene/Component.h"

// Quits the game when Escape goes down. Stands in for the exit prompt on the first scene.
class QuitOnEscape : public quor::Component {
 public:
  void OnFrame() override;
};
