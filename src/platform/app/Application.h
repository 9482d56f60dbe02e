#pragma once

#include <string>

#include "platform/app/Event.h"

namespace quor {

enum class RuntimePlatform { LinuxDesktop, Android, AndroidTV, IPhone, AppleTV };

// The running application: frame rate, antialiasing, quitting, and what it runs on.
class Application {
 public:
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  // Samples of multisample antialiasing the renderer is asked for (0 or 1: none).
  static int AntiAliasing();
  static void SetAntiAliasing(int samples);
  static void Quit();
  static bool QuitRequested();
  static bool IsEditor();
  static RuntimePlatform Platform();
  // Tests pretend to run elsewhere (a TV box) with this.
  static void SetPlatform(RuntimePlatform platform);
  static bool IsPaused();
  static bool IsFocused();
  static void SetPaused(bool paused);
  static void SetFocused(bool focused);
  // Raised on each change, for the scene graph to pass on to its components.
  static Event<bool>& PauseChanged();
  static Event<bool>& FocusChanged();
  static std::string Version();
};

// The screen in pixels and its density.
class Screen {
 public:
  static int Width();
  static int Height();
  static float Dpi();
  static void Set(int width, int height, float dpi);
};

}  // namespace quor
