#pragma once

#include "core/BaseComponent.h"

// Makes every frame last at least `FrameWait` seconds of real time, to watch the game at a low
// frame rate. A busy wait on the main thread: for development scenes only, never a shipped one.
class DebugSlowDown : public BaseComponent {
 public:
  float FrameWait = 0.1f;

  void Fields(quor::FieldVisitor& f) override;
  void OnFrame() override;
};
