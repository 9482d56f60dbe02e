#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"

struct SDL_Window;

namespace quor {

// The game's window and its OpenGL 3.3 core context, made when the engine is not
// headless. With EngineConfig::offscreen it is a hidden window on SDL's offscreen
// driver (unless SDL_VIDEODRIVER names another), for screenshots and tests. Events are
// the input module's to pump.
class Window : public EngineModule {
 public:
  // None, with the reason in error, when no window or no GL 3.3 context can be made.
  static std::unique_ptr<Window> Open(const EngineConfig& config, std::string& error);
  ~Window() override;

  bool Offscreen() const { return offscreen_; }
  glm::ivec2 Size() const;
  void Swap();
  // Why the last engine's window did not open; empty when it did.
  static const std::string& OpenError();

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
};

}  // namespace quor
