#pragma once

#include <functional>

namespace quor {

// Work that other threads hand to the main thread; run once a frame, before OnFrame.
class MainThread {
 public:
  static void Post(std::function<void()> work);
  // Runs what was posted so far; work posted meanwhile waits for the next drain.
  static void Drain();
  static void Clear();
};

}  // namespace quor
