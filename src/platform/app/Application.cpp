/*
 * Keeps the settings and status of the running application and its screen behind static accessors.
 * The values live in one AppState and one ScreenState, both fetched from RunState on each call.
 * The setters only store what they are given, except SetPaused and SetFocused, which also raise an
 * event.
 */
#include "platform/app/Application.h"

#include "platform/app/RunState.h"

namespace quor {
namespace {

struct AppState {
  // Engine::Frame limits the rate only for values above 0, so -1 means no limit.
  int targetFrameRate = -1;
  int antiAliasing = 0;
  bool quit = false;
  RuntimePlatform platform = RuntimePlatform::LinuxDesktop;
  bool paused = false;
  bool focused = true;
  Event<bool> pauseChanged;
  Event<bool> focusChanged;
};

AppState& A() { return RunState::Get<AppState>(); }

struct ScreenState {
  int width = 1280;
  int height = 720;
  float dpi = 96.0f;
};

ScreenState& S() { return RunState::Get<ScreenState>(); }

}  // namespace

int Application::TargetFrameRate() { return A().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { A().targetFrameRate = fps; }
int Application::AntiAliasing() { return A().antiAliasing; }
void Application::SetAntiAliasing(int samples) { A().antiAliasing = samples; }
// Only sets a flag, which Engine::Frame reads after the frame's work, so the current frame still
// completes.
void Application::Quit() { A().quit = true; }
bool Application::QuitRequested() { return A().quit; }
bool Application::IsEditor() { return false; }
RuntimePlatform Application::Platform() { return A().platform; }
void Application::SetPlatform(RuntimePlatform platform) { A().platform = platform; }
bool Application::IsPaused() { return A().paused; }
bool Application::IsFocused() { return A().focused; }
Event<bool>& Application::PauseChanged() { return A().pauseChanged; }
Event<bool>& Application::FocusChanged() { return A().focusChanged; }

void Application::SetPaused(bool paused) {
  // Setting the same value again raises nothing. A change is stored before the event, so a
  // listener that asks IsPaused gets the new value.
  if (A().paused == paused) return;
  A().paused = paused;
  A().pauseChanged.Raise(paused);
}

void Application::SetFocused(bool focused) {
  if (A().focused == focused) return;
  A().focused = focused;
  A().focusChanged.Raise(focused);
}

std::string Application::Version() { return QUOR_VERSION; }

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
float Screen::Dpi() { return S().dpi; }
void Screen::Set(int width, int height, float dpi) { S() = ScreenState{width, height, dpi}; }

}  // namespace quor
