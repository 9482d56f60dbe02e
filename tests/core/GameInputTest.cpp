/*
 * Feeds injected touches, keys and controller actions to GameInput one frame at a time and
 * compares its Left, Right and Launch flags with a short text such as "LR". Most cases are rows of
 * a table whose steps each act and then let one frame pass. Whether a press fires a side or
 * launches depends on Game::OnPlatform, which steps may change. The remaining tests cover the
 * first frame, controllers, a scene without a Game and keys bound from scene data.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/GameInput.h"
#include "platform/app/Application.h"
#include "platform/input/InputInjection.h"
#include "support/EngineTest.h"
#include "support/GuiScene.h"

namespace quor::testing {
namespace {

using Inject = InputInjection;

// A portrait phone screen with a HUD button in its bottom-left corner.
constexpr int Width = 1080;
constexpr int Height = 1920;

// One frame of a case: what happens before it, and the flags after it ("L" left, "R" right,
// "T" launch, in that order).
struct Step {
  std::function<void(GameInput&, Game&)> act;
  std::string flags;
};

struct Case {
  const char* name;
  RuntimePlatform platform;
  float dpi;
  std::vector<Step> steps;
};

// The default y of 900 keeps a touch clear of the HUD button, which covers 0 to 200 in both
// directions, and of the band at the top edge. The values are captured by copy because the lambda
// is stored in the table and outlives this call.
auto Down(int64_t finger, float x, float y = 900) {
  return [=](GameInput&, Game&) { Inject::FingerDown(finger, {x, y}); };
}
auto Move(int64_t finger, float x, float y = 900) {
  return [=](GameInput&, Game&) { Inject::FingerMove(finger, {x, y}); };
}
auto Up(int64_t finger) {
  return [=](GameInput&, Game&) { Inject::FingerUp(finger); };
}
auto Press(KeyCode key) {
  return [=](GameInput&, Game&) { Inject::KeyDown(key); };
}
auto Release(KeyCode key) {
  return [=](GameInput&, Game&) { Inject::KeyUp(key); };
}
auto Nothing() {
  return [](GameInput&, Game&) {};
}
// Runs both actions before the same frame, which is how a tap shorter than a frame is made.
template <class F>
auto Then(F first, std::function<void(GameInput&, Game&)> second) {
  return [=](GameInput& i, Game& g) {
    first(i, g);
    second(i, g);
  };
}
// Returns its argument unchanged; it gives a bare lambda the type of a step and sets it apart in
// the table.
auto Set(std::function<void(GameInput&, Game&)> change) { return change; }

// The order is fixed, so one string comparison checks all three flags, including those that should
// be off.
std::string Flags(const GameInput& input) {
  return std::string(input.Left ? "L" : "") + (input.Right ? "R" : "") + (input.Launch ? "T" : "");
}

const auto Desktop = RuntimePlatform::LinuxDesktop;
const auto Android = RuntimePlatform::Android;
const auto AndroidTV = RuntimePlatform::AndroidTV;

// The first step of a row starts with nothing pressed, and later steps build on what is still
// held. On Android at 400 dpi touches beginning in the outer 12 pixels are ignored: 1080 - 12 =
// 1068 still counts, 1068.5 does not, and at the top the limit is 1920 - 12 = 1908. A dpi of 0
// stands for an unknown density and switches the band off. Flags follow events rather than being
// worked out anew each frame, so a touch that ends can clear a side that a key still holds.
const std::vector<Case>& Cases() {
  // Built once and shared. The steps receive input and game as arguments instead of capturing
  // them, because both are created anew for each row.
  static const std::vector<Case> cases = {
      // A finger that lifts is still reported in that frame: its side lets go in the next.
      {"x 539 of 1080 is the left half", Desktop, 96, {{Down(0, 539), "L"}, {Up(0), "L"}, {Nothing(), ""}}},
      {"x 540 of 1080 is the right half", Desktop, 96, {{Down(0, 540), "R"}, {Up(0), "R"}, {Nothing(), ""}}},
      {"a touch on a HUD button never fires, wherever it ends", Desktop, 96,
       {{Down(0, 100, 100), ""}, {Move(0, 900), ""}, {Up(0), ""}, {Nothing(), ""}}},
      {"right edge band at 400 dpi: 12 pixels wide", Android, 400, {{Down(0, 1068.5f), ""}, {Down(1, 1068), "R"}}},
      {"top edge band at 400 dpi: 12 pixels wide", Android, 400, {{Down(0, 300, 1908.5f), ""}, {Down(1, 300, 1908), "L"}}},
      {"no edge band off Android", Desktop, 400, {{Down(0, 1079), "R"}}},
      {"no edge band while the density is unknown", Android, 0, {{Down(0, 1079), "R"}}},
      {"a finger sliding across keeps the side it began on", Desktop, 96,
       {{Down(0, 100), "L"}, {Move(0, 1000), "L"}, {Move(0, 600), "L"}, {Up(0), "L"}, {Nothing(), ""}}},
      {"two fingers hold both sides", Desktop, 96,
       {{Down(0, 100), "L"}, {Down(1, 1000), "LR"}, {Up(0), "LR"}, {Nothing(), "R"}, {Down(2, 200), "LR"},
        {Up(1), "LR"}, {Nothing(), "L"}}},
      {"on a platform a press launches and fires nothing until the next press", Desktop, 96,
       {{Set([](GameInput&, Game& g) { g.OnPlatform = true; }), ""},
        {Down(0, 100), "T"},
        {Set([](GameInput&, Game& g) { g.OnPlatform = false; }), "T"},
        {Up(0), "T"},
        {Nothing(), ""},
        {Down(0, 100), "L"}}},
      {"a side switched off does not fire", Desktop, 96,
       {{Set([](GameInput& i, Game&) { i.LeftEnabled = false; }), ""}, {Down(0, 100), ""}, {Down(1, 1000), "R"}}},
      {"switched off, a held touch counts again only when a new one begins", Desktop, 96,
       {{Down(0, 100), "L"},
        {Set([](GameInput& i, Game&) { i.Enabled = false; }), ""},
        {Down(1, 1000), ""},
        {Set([](GameInput& i, Game&) { i.Enabled = true; }), ""},
        {Down(2, 200), "L"},
        {Up(0), "L"},
        {Nothing(), "L"},
        {Up(2), "L"},
        {Nothing(), ""}}},
      {"switched off, a held key sets nothing", Desktop, 96,
       {{Set([](GameInput& i, Game&) { i.Enabled = false; }), ""},
        {Press(KeyCode::RightArrow), ""},
        {Set([](GameInput& i, Game&) { i.Enabled = true; }), ""},
        {Release(KeyCode::RightArrow), ""}}},
      {"arrow keys fire their sides and release them", Desktop, 96,
       {{Press(KeyCode::LeftArrow), "L"}, {Press(KeyCode::RightArrow), "LR"}, {Release(KeyCode::LeftArrow), "R"},
        {Release(KeyCode::RightArrow), ""}}},
      {"a held right key is cleared when a right touch ends", Desktop, 96,
       {{Press(KeyCode::RightArrow), "R"}, {Down(0, 1000), "R"}, {Up(0), "R"}, {Nothing(), ""}, {Nothing(), ""}}},
      {"a key released on a platform withdraws the launch", Desktop, 96,
       {{Set([](GameInput&, Game& g) { g.OnPlatform = true; }), ""}, {Press(KeyCode::LeftArrow), "T"},
        {Release(KeyCode::LeftArrow), ""}}},
      {"on a TV the down key in flight fires both sides", AndroidTV, 320,
       {{Press(KeyCode::DownArrow), "LR"}, {Release(KeyCode::DownArrow), ""}}},
      {"on a TV the down key fires neither while a side is switched off", AndroidTV, 320,
       {{Set([](GameInput& i, Game&) { i.RightEnabled = false; }), ""}, {Press(KeyCode::DownArrow), ""},
        {Release(KeyCode::DownArrow), ""}}},
      {"on a TV the up key on a platform launches", AndroidTV, 320,
       {{Set([](GameInput&, Game& g) { g.OnPlatform = true; }), ""}, {Press(KeyCode::UpArrow), "T"},
        {Release(KeyCode::UpArrow), ""}}},
      {"on a TV touches are not read", AndroidTV, 320, {{Down(0, 100), ""}, {Up(0), ""}}},
      {"up and down keys mean nothing off a TV", Android, 400, {{Press(KeyCode::DownArrow), ""}}},
      {"the autopilot's flags survive frames without input", Desktop, 96,
       {{Nothing(), ""}, {Set([](GameInput& i, Game&) { i.Left = i.Right = true; }), "LR"}, {Nothing(), "LR"}}},
      {"a tap within one frame fires for two", Desktop, 96,
       {{Then(Down(0, 100), Up(0)), "L"}, {Nothing(), "L"}, {Nothing(), ""}}},
  };
  return cases;
}

// Puts the HUD button into a "Gui" scene and leaves creating the input to each test, since some
// need it without a Game or before its first frame.
class GameInputTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A button of the HUD in the lower left corner, 200 pixels square.
    Scene("Gui", GuiSceneJson(Width, Height, ViewJson("HudButton", "GuiView", 100, 100, 200, 200)));
  }
  // A GameInput past its first frame, which lets go of both sides (no finger 0 is down).
  GameInput& Make() {
    // The Game is there before the input runs its first frame, and it is kept in a member so that
    // steps can switch OnPlatform.
    game = Object::Create("Game")->AddComponent<Game>();
    GameInput& input = *Object::Create("Input")->AddComponent<GameInput>();
    Frames(1);
    return input;
  }
  Game* game = nullptr;
};

TEST_F(GameInputTest, Cases) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Restarting drops the objects and the held fingers and keys of the row before. Platform and
    // screen are set before Make, so that the input's first frame already sees them.
    Restart();
    Application::SetPlatform(c.platform);
    Screen::Set(Width, Height, c.dpi);
    GameInput& input = Make();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      // The action comes first and exactly one frame follows, so the flags show what that frame
      // made of it.
      c.steps[i].act(input, *game);
      Frames(1);
      EXPECT_EQ(Flags(input), c.steps[i].flags) << "after step " << i + 1;
    }
  }
}

// The touch ids begin at 0, which is also the id of a real finger. With no finger 0 down, the
// first frame takes both touches as ended, sets the ids to -1 and clears the flags, Launch
// included. Tests that expect flags to stay must therefore let this frame pass first.
TEST_F(GameInputTest, TheFirstFrameWithoutFingerZeroLetsGoOfBothSides) {
  GameInput& input = *Object::Create("Input")->AddComponent<GameInput>();
  EXPECT_EQ(input.LeftTouchId, 0);
  EXPECT_EQ(input.RightTouchId, 0);
  input.Left = input.Right = input.Launch = true;
  Frames(1);
  EXPECT_EQ(input.LeftTouchId, -1);
  EXPECT_EQ(input.RightTouchId, -1);
  EXPECT_EQ(Flags(input), "");
}

// Shoulder buttons and triggers act on the same sides as keys do, and a trigger pulled to 1 counts
// as a press.
TEST_F(GameInputTest, ControllerActionsFireTheSides) {
  GameInput& input = Make();
  Inject::ButtonDown(1, ControllerButton::LeftShoulder);
  Frames(1);
  EXPECT_EQ(Flags(input), "L");
  Inject::Axis(1, ControllerAxis::TriggerRight, 1.0f);
  Frames(1);
  EXPECT_EQ(Flags(input), "LR");
  Inject::ButtonUp(1, ControllerButton::LeftShoulder);
  Frames(1);
  EXPECT_EQ(Flags(input), "R");
  // Within one frame a release comes after the presses, and withdraws the launch.
  game->OnPlatform = true;
  Inject::Axis(1, ControllerAxis::TriggerRight, 0.0f);
  // The press is injected after the trigger's release but handled before it: it sets the launch,
  // and the release then takes it back. The launch at the end works because its press is alone in
  // its frame.
  Inject::ButtonDown(1, ControllerButton::LeftShoulder);
  Frames(1);
  EXPECT_EQ(Flags(input), "");
  Inject::ButtonUp(1, ControllerButton::LeftShoulder);
  Frames(1);
  Inject::ButtonDown(1, ControllerButton::RightShoulder);
  Frames(1);
  EXPECT_EQ(Flags(input), "T");
}

// With no Game in the scene there is no platform to stand on, so a touch fires its side instead of
// launching.
TEST_F(GameInputTest, WithoutAGameEveryPressIsInFlight) {
  GameInput& input = *Object::Create("Input")->AddComponent<GameInput>();
  Frames(1);
  Inject::FingerDown(0, {100, 900});
  Frames(1);
  EXPECT_EQ(Flags(input), "L");
}

TEST_F(GameInputTest, KeysComeFromData) {
  // The lists in the scene replace the default keys rather than add to them. The left arrow works
  // because it is listed; the right arrow is not.
  Scene("Keys", R"({"objects": [{"name": "Input", "components": [
      {"type": "GameInput", "LeftKeys": ["a", "left"], "RightKeys": ["d"]}]}]})");
  SceneManager::Get().LoadNow("Keys");
  GameInput& input = GameInput::Instance();
  Frames(1);
  Inject::KeyDown(KeyCode::D);
  Frames(1);
  EXPECT_EQ(Flags(input), "R");
  Inject::KeyDown(KeyCode::LeftArrow);
  Frames(1);
  EXPECT_EQ(Flags(input), "LR");
  // Letting go of D clears the right side, and the unlisted right arrow does not set it again. The
  // left side stays on because the left arrow is still held.
  Inject::KeyUp(KeyCode::D);
  Inject::KeyDown(KeyCode::RightArrow);
  Frames(1);
  EXPECT_EQ(Flags(input), "L");
}

}  // namespace
}  // namespace quor::testing
