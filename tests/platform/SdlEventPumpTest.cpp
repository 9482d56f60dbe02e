/*
 * Pushes SDL events into the real queue, lets the engine run a frame and checks what reaches
 * Input, Screen, Application and the quit request. The order is the same throughout: push, step
 * Frames, then read, since nothing arrives before a frame has drained the queue. A hidden 640 by
 * 480 window gives the events a window to belong to and a height to flip y against.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

// The window system's own events, pushed into its queue, as a window on the desktop
// would have them (the offscreen video driver stands in for the desktop).
class SdlEventPumpTest : public EngineTest {
 protected:
  // A skip here returns early and leaves out the test body, but GoogleTest still runs TearDown.
  // That is why TearDown checks the window and the video subsystem before it releases them.
  void SetUp() override {
    EngineTest::SetUp();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    window_ = SDL_CreateWindow("test", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    if (!window_) GTEST_SKIP() << "no window: " << SDL_GetError();
    Frames(1);
  }
  void TearDown() override {
    if (window_) SDL_DestroyWindow(window_);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EngineTest::TearDown();
  }
  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    // SDL_PushEvent answers 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void PushWindow(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    e.window.windowID = SDL_GetWindowID(window_);
    Push(e);
  }
  SDL_Window* window_ = nullptr;
};

TEST_F(SdlEventPumpTest, KeysMouseAndFingersArriveWithYUp) {
  PushWindow(SDL_WINDOWEVENT_SHOWN);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_LEFT;
  Push(key);
  SDL_Event repeat = key;
  repeat.key.repeat = 1;
  Push(repeat);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 10;
  click.button.y = 20;
  Push(click);
  SDL_Event fromTouch = click;
  fromTouch.button.which = SDL_TOUCH_MOUSEID;
  Push(fromTouch);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 1;
  finger.tfinger.fingerId = 77;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  Push(finger);
  Frames(1);

  const InputSnapshot& s = Input::Current();
  EXPECT_EQ(s.ScreenWidth, 640);
  EXPECT_EQ(s.ScreenHeight, 480);
  EXPECT_TRUE(s.KeyDown(KeyCode::LeftArrow));
  EXPECT_TRUE(s.MouseButtonDown(0));
  // SDL counts y from the top, the engine from the bottom: 480 - 20 = 460.
  EXPECT_EQ(s.MousePosition, glm::vec2(10, 460));
  ASSERT_EQ(s.Touches.size(), 2u) << "the mouse, and the finger; touch-made clicks are not the mouse";
  EXPECT_TRUE(s.Touches[0].Mouse);
  EXPECT_FALSE(s.Touches[1].Mouse);
  // SDL's finger id 77 becomes a small id of the engine's own.
  EXPECT_EQ(s.Touches[1].FingerId, 1);
  // Finger positions come as fractions of the window: 0.5 * 640 = 320 and (1 - 0.25) * 480 = 360.
  EXPECT_EQ(s.Touches[1].Position, glm::vec2(320, 360));

  // In the first frame the real press hid the repeat. Alone in a frame of its own, a repeat
  // wrongly taken for a press would show.
  Push(repeat);
  Frames(1);
  EXPECT_FALSE(Input::Current().KeyDown(KeyCode::LeftArrow)) << "a held key's repeats are not presses";
}

TEST_F(SdlEventPumpTest, TheWindowReachesTheApplication) {
  SDL_SetWindowSize(window_, 800, 600);
  // The pushed event's size fields stay zero, so this push cannot be the source of 800 by 600; the
  // resized window is.
  PushWindow(SDL_WINDOWEVENT_SIZE_CHANGED);
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  Frames(1);
  EXPECT_EQ(Screen::Width(), 800);
  EXPECT_EQ(Screen::Height(), 600);
  EXPECT_FALSE(Application::IsFocused());
  EXPECT_TRUE(Application::IsPaused());

  PushWindow(SDL_WINDOWEVENT_RESTORED);
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frames(1);
  EXPECT_TRUE(Application::IsFocused());
  EXPECT_FALSE(Application::IsPaused());
  EXPECT_FALSE(engine().QuitRequested());

  PushWindow(SDL_WINDOWEVENT_CLOSE);
  Frames(1);
  EXPECT_TRUE(engine().QuitRequested());
}

TEST_F(SdlEventPumpTest, EscapeReachesTheGameAsTheBackKeyAndQuitsNothingByItself) {
  SceneManager::Get().LoadNow("Splash");
  Frames(1);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
  Frames(1);
  EXPECT_TRUE(Input::Current().KeyDown(KeyCode::Escape));
  EXPECT_FALSE(engine().QuitRequested()) << "leaving is the exit prompt's to ask";
}

}  // namespace
}  // namespace quor::testing
