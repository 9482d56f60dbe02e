#pragma once

#include "core/Game.h"

namespace quor::testing {

// The real game without its start-up routine: registers itself and nothing else, so a test
// places the lander, the world and the camera itself. Data names it
// "quor.testing.GameWithoutStartUp".
class GameWithoutStartUp : public Game {
 public:
  void OnWake() override {}
};

}  // namespace quor::testing
