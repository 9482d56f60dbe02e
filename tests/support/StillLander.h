#pragma once

#include "flight/Lander.h"

namespace quor::testing {

// A lander that stays where it is put: none of the lander's own hooks run, so a test or a
// benchmark moves it by hand. Data names it "quor.testing.StillLander".
class StillLander : public ::Lander {
 public:
  void OnWake() override {}
  void OnBegin() override {}
  void OnFrame() override {}
  void OnPhysicsStep() override {}
};

}  // namespace quor::testing
