/*
 * Turns SDL's queued events into the program's own input events and passes window changes on to
 * Application and Screen. Start runs from the first Poll that finds video up, and UpdateScreen
 * then stores the scale and height that MousePixels needs. Mouse and finger positions both leave
 * in screen pixels with y growing upwards. Opened controllers stay in controllers_ under their
 * instance id until they are unplugged or the pump is destroyed.
 */
#include "platform/input/SdlEventPump.h"

#include <SDL.h>

#include <string>

#include "platform/app/Application.h"
#include "platform/app/Log.h"

namespace quor {
namespace {

// Poll casts SDL key codes straight to KeyCode, so the numbers must agree; a mismatch among these
// samples stops the build. F12 also checks the end of the run counted up from F1.
static_assert(static_cast<int32_t>(KeyCode::LeftArrow) == SDLK_LEFT);
static_assert(static_cast<int32_t>(KeyCode::UpArrow) == SDLK_UP);
static_assert(static_cast<int32_t>(KeyCode::Escape) == SDLK_ESCAPE);
static_assert(static_cast<int32_t>(KeyCode::F12) == SDLK_F12);
static_assert(static_cast<int32_t>(KeyCode::RightAlt) == SDLK_RALT);
static_assert(static_cast<int32_t>(KeyCode::PageDown) == SDLK_PAGEDOWN);

// The two sides have their own divisors because int16_t reaches one step further down: -32768
// gives -1 and 32767 gives 1.
float AxisValue(int16_t raw) { return raw < 0 ? raw / 32768.0f : raw / 32767.0f; }

}  // namespace

// Controllers are closed before their subsystem goes down, and the subsystem is shut down only if
// Start brought it up.
SdlEventPump::~SdlEventPump() {
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
  if (ownsControllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlEventPump::Start() {
  // Set first, so a failed controller start is not tried again on the next Poll.
  started_ = true;
  // Touches are reported as touches only; our own layer makes the mouse a finger.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) ownsControllers_ = true;
    else Log::Warning(std::string("Game controllers are not available: ") + SDL_GetError());
  }
  // Without this, windowHeight_ would stay 0 until a window event came, and mouse heights would
  // come out negative.
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) UpdateScreen(SDL_GetWindowID(window));
}

void SdlEventPump::UpdateScreen(uint32_t windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (!window) return;
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GL_GetDrawableSize(window, &pw, &ph);
  if (pw <= 0 || ph <= 0) {
    pw = w;
    ph = h;
  }
  // Drawable pixels per window point: 1600 pixels across 800 points give 2; a window of no width
  // gets 1.
  pixelScale_ = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
  windowHeight_ = h;
  // A display that does not tell its density keeps the one the screen had.
  float dpi = 0.0f;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) != 0 || !(dpi > 0.0f)) dpi = Screen::Dpi();
  Screen::Set(pw, ph, dpi);
}

// SDL counts y down from the top, so it is flipped before scaling: with height 600 and scale 2,
// (100, 50) becomes (200, 1100).
glm::vec2 SdlEventPump::MousePixels(int x, int y) const {
  return {static_cast<float>(x) * pixelScale_, static_cast<float>(windowHeight_ - y) * pixelScale_};
}

void SdlEventPump::Poll(std::vector<InputEvent>& out) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (!started_) Start();
  using K = InputEvent::Kind;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: Application::Quit(); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: Application::Quit(); break;
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_DISPLAY_CHANGED: UpdateScreen(e.window.windowID); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocused(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: Application::SetFocused(false); break;
          case SDL_WINDOWEVENT_MINIMIZED: Application::SetPaused(true); break;
          case SDL_WINDOWEVENT_RESTORED: Application::SetPaused(false); break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // A held key makes SDL repeat its key-down; only the real press gets through.
        if (e.key.repeat) break;
        out.push_back(InputEvent::ForKey(e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, static_cast<KeyCode>(e.key.keysym.sym)));
        break;
      case SDL_MOUSEMOTION:
        // Mouse motion that SDL made from a touch would count the finger twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        out.push_back(InputEvent::ForMouse(K::MouseMove, 0, MousePixels(e.motion.x, e.motion.y)));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        // Left, right, middle as 0, 1, 2.
        const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                           : e.button.button == SDL_BUTTON_RIGHT ? 1
                           : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                  : e.button.button - 1;
        // Further buttons follow on from these: SDL's button 4 becomes 3.
        out.push_back(InputEvent::ForMouse(e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, button,
                                        MousePixels(e.button.x, e.button.y)));
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions come as fractions of the window, so Screen's pixel size is the factor
        // and pixelScale_ plays no part.
        const glm::vec2 pixels{e.tfinger.x * static_cast<float>(Screen::Width()),
                               (1.0f - e.tfinger.y) * static_cast<float>(Screen::Height())};
        const K kind = e.type == SDL_FINGERDOWN ? K::FingerDown : e.type == SDL_FINGERUP ? K::FingerUp : K::FingerMove;
        out.push_back(InputEvent::ForFinger(kind, e.tfinger.touchId, e.tfinger.fingerId, pixels));
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: {
        // For an added controller `which` is a device index; removal, button and axis events carry
        // the instance id, hence the lookup below.
        SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
        if (!controller) break;
        const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // SDL counts the opens of one device, so closing here gives back just the extra one.
        if (controllers_.count(id)) {
          SDL_GameControllerClose(controller);
          break;
        }
        controllers_[id] = controller;
        Log::Info(std::string("Controller connected: ") + (SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "unnamed"));
        out.push_back(InputEvent::ForController(K::ControllerAdded, id));
        break;
      }
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
          SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
          controllers_.erase(it);
          out.push_back(InputEvent::ForController(K::ControllerRemoved, e.cdevice.which));
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        out.push_back(InputEvent::ForController(e.type == SDL_CONTROLLERBUTTONDOWN ? K::ButtonDown : K::ButtonUp,
                                             e.cbutton.which, e.cbutton.button));
        break;
      case SDL_CONTROLLERAXISMOTION:
        out.push_back(InputEvent::ForController(K::Axis, e.caxis.which, e.caxis.axis, AxisValue(e.caxis.value)));
        break;
      default: break;
    }
  }
}

}  // namespace quor
