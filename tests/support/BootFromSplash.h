#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "core/Game.h"
#include "core/Jobs.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "interface/StartTutorialView.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneManager.h"

namespace quor::testing {

// Waits (at most a few seconds) until the job thread has run every job queued so far, as
// it would between two frames of a game that is not short of time.
inline void LetJobsCatchUp() {
  if (!Jobs::HasInstance() || !Jobs::Instance().WorkerRunning()) return;
  auto done = std::make_shared<std::atomic<bool>>(false);
  Jobs::Instance().AddJob([done] { done->store(true, std::memory_order_release); });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done->load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

// Starts the real game from its first scene and runs frames until it is ready; the number
// of frames it took, or -1. The terrain is meshed on the job thread, which gets to finish
// its work between frames.
inline int BootFromSplash(Engine& engine, int maxFrames = 600) {
  SceneManager::Get().LoadAdditive("Splash");
  for (int frame = 1; frame <= maxFrames; ++frame) {
    engine.Frame();
    if (Game::HasInstance() && Game::Instance().Ready) return frame;
    LetJobsCatchUp();
  }
  return -1;
}

// The guided first flight takes the lander over after the first take-off from platform 1;
// tests of the flying itself fly without it, as a game without its views would.
inline void WithoutStartTutorial() {
  GuiViews* views = Gui::Views();
  if (!views) return;
  views->StartTutorial.Reset();
  views->StartTutorialAndroidTV.Reset();
  views->StartTutorialAppleTV.Reset();
}

}  // namespace quor::testing
