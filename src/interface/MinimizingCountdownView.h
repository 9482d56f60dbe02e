#pragma once

#include "interface/GuiView.h"
#include "platform/routine/Routine.h"

// The countdown shown when the game comes back from the background: the game stands still
// and silent while its "Intro" plays (on real time), then goes on. Time stops and restarts
// through the game's pause, so a slow motion under way goes on at its own pace afterwards.
class MinimizingCountdownView : public GuiView {
 public:
  void OnApplicationPause(bool paused) override;
  bool CountingDown() const { return counting_; }

 private:
  quor::Routine Countdown();

  bool counting_ = false;
  bool introDone_ = false;
  int countdowns_ = 0;
};
