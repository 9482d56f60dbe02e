/*
 * Turns each frame's presses into the Left, Right and Launch flags. OnFrame polls controllers,
 * keys, TV keys and touches in that order, and they all write the same flags, so a later source
 * can overrule an earlier one. The flags are latched: a press sets them and they hold until a
 * release, so while input is enabled a flag written from outside survives frames without input.
 */
#include "core/GameInput.h"

#include <algorithm>

#include "core/Game.h"
#include "interface/Gui.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

QUOR_COMPONENT(GameInput);

namespace {

using quor::KeyCode;

bool AnyKey(const std::vector<KeyCode>& keys, bool (quor::InputSnapshot::*pressed)(KeyCode) const,
            const quor::InputSnapshot& input) {
  return std::any_of(keys.begin(), keys.end(), [&](KeyCode k) { return (input.*pressed)(k); });
}

bool OnAndroid() {
  const auto platform = quor::Application::Platform();
  return platform == quor::RuntimePlatform::Android || platform == quor::RuntimePlatform::AndroidTV;
}

}  // namespace

void GameInput::Fields(quor::FieldVisitor& f) {
  SingletonComponent::Fields(f);
  f("Enabled", Enabled);
  f("LeftEnabled", LeftEnabled);
  f("RightEnabled", RightEnabled);
  f("Left", Left);
  f("Right", Right);
  f("Launch", Launch);
  f("LeftPressure", LeftPressure);
  f("RightPressure", RightPressure);
  f("LeftTouchId", LeftTouchId);
  f("RightTouchId", RightTouchId);
  f("LeftKeys", LeftKeys);
  f("RightKeys", RightKeys);
  f("ModifierKeys", ModifierKeys);
}

void GameInput::OnBegin() {
  // The system player holds every controller from the moment it connects.
  if (quor::Application::Platform() != quor::RuntimePlatform::AppleTV) inputPlayer_ = quor::InputPlayer::System();
}

// Without a Game instance the lander counts as in flight, so presses go to the thrusters.
bool GameInput::OnPlatform() { return Game::HasInstance() && Game::Instance().OnPlatform; }

// The press that launches leaves Left alone: held on after take-off it fires nothing until the
// side is pressed anew.
void GameInput::LeftDown() {
  if (OnPlatform()) Launch = true;
  else Left = LeftEnabled;
}

void GameInput::RightDown() {
  if (OnPlatform()) Launch = true;
  else Right = RightEnabled;
}

// Releasing either side withdraws the launch request, even while the other side is still held.
void GameInput::LeftUp() {
  Left = false;
  Launch = false;
}

void GameInput::RightUp() {
  Right = false;
  Launch = false;
}

void GameInput::OnFrame() {
  if (!Enabled) {
    Left = Right = Launch = false;
    return;
  }
  const quor::InputSnapshot& input = quor::Input::Current();
  if (quor::Application::IsEditor()) ReadModifierKeys(input);
  if (inputPlayer_) ReadControllers();
  ReadKeys(input);
  if (quor::Application::Platform() == quor::RuntimePlatform::AndroidTV) ReadTVKeys(input);
  if (Gui::TV()) return;
  ReadTouches(input);
}

void GameInput::ReadModifierKeys(const quor::InputSnapshot& input) {
  // Rebuilt from zero each frame so that held keys do not add up over time: two keys held give
  // 1.5, all four defaults 2.0.
  float extra = 0.0f;
  for (const auto& name : ModifierKeys) {
    if (input.Key(name)) extra += 0.25f;
  }
  LeftPressure = RightPressure = 1.0f + extra;
}

void GameInput::ReadControllers() {
  // Presses are read before releases, so a tap that starts and ends within one frame leaves the
  // flag cleared, not stuck on.
  if (inputPlayer_->GetButtonDown(0)) LeftDown();
  if (inputPlayer_->GetButtonDown(1)) RightDown();
  if (inputPlayer_->GetButtonUp(1)) RightUp();
  if (inputPlayer_->GetButtonUp(0)) LeftUp();
}

void GameInput::ReadKeys(const quor::InputSnapshot& input) {
  using S = quor::InputSnapshot;
  if (AnyKey(RightKeys, &S::KeyDown, input)) RightDown();
  if (AnyKey(LeftKeys, &S::KeyDown, input)) LeftDown();
  if (AnyKey(RightKeys, &S::KeyUp, input)) RightUp();
  if (AnyKey(LeftKeys, &S::KeyUp, input)) LeftUp();
}

void GameInput::ReadTVKeys(const quor::InputSnapshot& input) {
  if (input.KeyDown(KeyCode::UpArrow) || input.KeyDown(KeyCode::DownArrow)) {
    if (OnPlatform()) {
      Launch = true;
    } else {
      // With either side disabled neither thruster fires, and one already held through another key
      // goes off.
      Left = Right = LeftEnabled && RightEnabled;
    }
  }
  if (input.KeyUp(KeyCode::UpArrow) || input.KeyUp(KeyCode::DownArrow)) Launch = Left = Right = false;
}

bool GameInput::InEdgeBand(const quor::Touch& touch, const quor::InputSnapshot& input) {
  // Written as a negated comparison so that a NaN density, like zero, means no band.
  if (!OnAndroid() || !(input.Dpi > 0.0f)) return false;
  // Single precision on purpose: at 400 dpi the band is exactly 12 pixels.
  const float band = EdgeBandInches * input.Dpi;
  // On a screen 1920 pixels wide at 400 dpi, a touch beyond x = 1908 is in the band.
  return touch.Position.x > static_cast<float>(input.ScreenWidth) - band ||
         touch.Position.y > static_cast<float>(input.ScreenHeight) - band;
}

bool GameInput::OnGui(const glm::vec3& screenPoint) {
  Gui* gui = Gui::Instance();
  return gui && gui->FindViewInPosition(screenPoint) != nullptr;
}

void GameInput::ReadTouches(const quor::InputSnapshot& input) {
  bool leftHeld = false;
  bool rightHeld = false;
  for (const quor::Touch& touch : input.Touches) {
    // Only the start of a touch is tested, so a finger keeps its side when it later slides over
    // the middle, a view or the edge band.
    if (touch.Phase == quor::TouchPhase::Began && !InEdgeBand(touch, input) &&
        !OnGui(glm::vec3(touch.Position, 0.0f))) {
      if (touch.Position.x < static_cast<float>(input.ScreenWidth / 2)) {
        LeftTouchId = touch.FingerId;
        LeftDown();
      } else {
        RightTouchId = touch.FingerId;
        RightDown();
      }
    }
    leftHeld = leftHeld || touch.FingerId == LeftTouchId;
    rightHeld = rightHeld || touch.FingerId == RightTouchId;
  }
  // A release is noticed by the finger's absence from the list, not by its phase. The id check
  // limits this to one frame per release; without it, every frame without a touch would clear a
  // flag held by a key.
  if (!leftHeld && LeftTouchId >= 0) {
    Left = false;
    Launch = false;
    LeftTouchId = -1;
  }
  if (!rightHeld && RightTouchId >= 0) {
    Right = false;
    Launch = false;
    RightTouchId = -1;
  }
}
