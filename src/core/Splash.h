#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

// The first scene's picture: loads the game behind it, fades away once the game is ready and
// unloads its own scene.
class Splash : public quor::Component {
 public:
  static constexpr float FadeSeconds = 0.6f;

  void OnBegin() override;

 private:
  quor::Routine Run();
};
