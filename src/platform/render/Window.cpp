#include "platform/render/Window.h"

#include <cstdlib>

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

#include "platform/app/Application.h"
#include "platform/app/Log.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL's desktop integration leaves libdbus's connection data to the end of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace quor {
namespace {

std::string& LastOpenError() {
  static std::string error;
  return error;
}

float DisplayDpi(SDL_Window* window) {
  float dpi = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0.0f) return 96.0f;
  return dpi;
}

#if defined(__SANITIZE_ADDRESS__)
// Mesa's driver keeps a few one-time allocations in its own globals. When the last
// context goes, the driver is unloaded and LeakSanitizer can no longer see those
// globals, so it reports the allocations as leaks. Keeping the driver loaded lets it
// see them.
void KeepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so")) {
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}
#else
void KeepGlDriverLoaded() {}
#endif

void RequestContext(int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const EngineConfig& config, std::string& error) {
  if (!std::getenv("SDL_VIDEODRIVER")) {
    if (config.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no video: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  w->offscreen_ = config.offscreen;

  Uint32 flags = SDL_WINDOW_OPENGL;
  flags |= config.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  // Multisampling only for the window itself; offscreen frames are drawn into our own buffers.
  const int samples = config.offscreen ? 0 : Application::AntiAliasing();
  for (int attempt : {samples, 0}) {
    RequestContext(attempt);
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                  config.height, flags);
    if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_ || attempt == 0) break;
    if (w->window_) SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
  }
  if (!w->window_ || !w->context_) {
    error = std::string("no OpenGL 3.3 window: ") + SDL_GetError();
    return nullptr;  // the destructor lets go of what was made
  }
  KeepGlDriverLoaded();
  if (!config.offscreen && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
  const glm::ivec2 size = w->Size();
  Screen::Set(size.x, size.y, DisplayDpi(w->window_));
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::Size() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

const std::string& Window::OpenError() { return LastOpenError(); }

QUOR_ENGINE_MODULE(Window, 0, [](const EngineConfig& config) -> std::unique_ptr<EngineModule> {
  LastOpenError().clear();
  if (config.headless) return nullptr;
  std::string error;
  auto window = Window::Open(config, error);
  if (!window) {
    LastOpenError() = error;
    Log::Error("Cannot open a window: " + error);
  }
  return window;
});

}  // namespace quor
