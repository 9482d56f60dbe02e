/*
 * Tests how raw input becomes the per-frame snapshot that the program reads. The fixture's tests
 * inject events as a device would and then step a frame, which turns the waiting events into the
 * state in Input::Current and the numbered actions of InputPlayer. Down and up states last for one
 * frame, so what is injected before which frame decides the result. The tests after them check
 * controller mappings and key names without an engine.
 */
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/input/InputActionMap.h"
#include "platform/input/InputInjection.h"
#include "platform/input/InputPlayer.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

using Inject = InputInjection;

class InputSystemTest : public EngineTest {
 protected:
  // The reference is to the current snapshot, so tests that compare frames copy it, or its
  // touches, into a local.
  const InputSnapshot& Frame() {
    Frames(1);
    return Input::Current();
  }
};

TEST_F(InputSystemTest, TheShippedControllerMappingLoads) {
  EXPECT_EQ(log.Errors(), 0);
  // Controller 7 was not announced with ControllerAdded, yet its button reaches action 0 through
  // the loaded mapping.
  Inject::ButtonDown(7, ControllerButton::LeftShoulder);
  EXPECT_TRUE(Frame().ActionDown(0));
}

TEST_F(InputSystemTest, AFingerGoesThroughItsPhases) {
  // The 5 is the device's own id for the finger; the snapshot gives it a number of its own,
  // starting from 0.
  Inject::FingerDown(5, {100, 200});
  auto t = Frame().Touches;
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].Phase, TouchPhase::Began);
  EXPECT_EQ(t[0].FingerId, 0);
  EXPECT_EQ(t[0].Position, glm::vec2(100, 200));

  t = Frame().Touches;
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].Phase, TouchPhase::Stationary);
  EXPECT_EQ(t[0].DeltaPosition, glm::vec2(0, 0));

  // Two moves before one frame are merged. The delta runs from the last reported position: (130,
  // 180) - (100, 200) = (30, -20).
  Inject::FingerMove(5, {110, 190});
  Inject::FingerMove(5, {130, 180});
  t = Frame().Touches;
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].Phase, TouchPhase::Moved);
  EXPECT_EQ(t[0].DeltaPosition, glm::vec2(30, -20));

  // With no position given, the finger ends where it last was. It is reported once more as Ended
  // and is gone in the next frame.
  Inject::FingerUp(5);
  t = Frame().Touches;
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].Phase, TouchPhase::Ended);
  EXPECT_EQ(t[0].Position, glm::vec2(130, 180));

  EXPECT_TRUE(Frame().Touches.empty());
}

TEST_F(InputSystemTest, FingersTakeTheLowestFreeNumber) {
  Inject::FingerDown(100, {1, 1});
  Inject::FingerDown(200, {2, 2});
  auto t = Frame().Touches;
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].FingerId, 0);
  EXPECT_EQ(t[1].FingerId, 1);

  // A finger that ends is still reported this frame, so its number is not free yet.
  Inject::FingerUp(100);
  Inject::FingerDown(300, {3, 3});
  t = Frame().Touches;
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].Phase, TouchPhase::Ended);
  EXPECT_EQ(t[2].FingerId, 2);

  // Finger 100 has left the list by now, so 0 is free again. The list keeps the order of arrival:
  // the newcomer comes last although it has the lowest number.
  Inject::FingerDown(400, {4, 4});
  t = Frame().Touches;
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[2].FingerId, 0);
  EXPECT_EQ(t[2].Position, glm::vec2(4, 4));
}

TEST_F(InputSystemTest, ATapWithinOneFrameIsReportedOverTwo) {
  // Press and release both arrive before the same frame. Applied together they would cancel out
  // and the tap would be lost, so the release waits for the next frame, for keys as for fingers.
  Inject::FingerDown(1, {10, 10});
  Inject::FingerUp(1, glm::vec2(12, 10));
  Inject::KeyDown(KeyCode::Space);
  Inject::KeyUp(KeyCode::Space);
  auto s = Frame();
  ASSERT_EQ(s.Touches.size(), 1u);
  EXPECT_EQ(s.Touches[0].Phase, TouchPhase::Began);
  EXPECT_TRUE(s.KeyDown(KeyCode::Space));
  EXPECT_TRUE(s.Key("space"));
  EXPECT_FALSE(s.KeyUp(KeyCode::Space));

  s = Frame();
  ASSERT_EQ(s.Touches.size(), 1u);
  EXPECT_EQ(s.Touches[0].Phase, TouchPhase::Ended);
  // The position given with the release is held back with it and comes with Ended.
  EXPECT_EQ(s.Touches[0].Position, glm::vec2(12, 10));
  EXPECT_TRUE(s.KeyUp(KeyCode::Space));
  EXPECT_FALSE(s.Key(KeyCode::Space));

  s = Frame();
  EXPECT_TRUE(s.Touches.empty());
  EXPECT_FALSE(s.KeyUp(KeyCode::Space));
}

TEST_F(InputSystemTest, ACancelledFingerIsReportedOnceAndGone) {
  Inject::FingerDown(1, {10, 10});
  Frames(1);
  Inject::FingerCancel(1);
  auto t = Frame().Touches;
  ASSERT_EQ(t.size(), 1u);
  // Cancelled takes the place of Ended, so code that waits for Ended alone does not see this
  // finger leave.
  EXPECT_EQ(t[0].Phase, TouchPhase::Cancelled);
  EXPECT_TRUE(Frame().Touches.empty());
}

TEST_F(InputSystemTest, KeysAreKnownByCodeAndByName) {
  Inject::KeyDown(KeyCode::Q);
  Inject::KeyDown(KeyCode::LeftArrow);
  auto s = Frame();
  EXPECT_TRUE(s.KeyDown("q"));
  // Names match whatever their case, and an unknown name reads as not pressed rather than failing.
  EXPECT_TRUE(s.KeyDown("Left"));
  EXPECT_FALSE(s.KeyDown("no such key"));
  s = Frame();
  // KeyDown is true just in the frame of the press, Key for as long as the key is held.
  EXPECT_FALSE(s.KeyDown(KeyCode::Q));
  EXPECT_TRUE(s.Key(KeyCode::Q));
  Inject::KeyUp(KeyCode::Q);
  s = Frame();
  EXPECT_TRUE(s.KeyUp("q"));
  EXPECT_TRUE(s.Key("left"));
}

TEST_F(InputSystemTest, TheLeftMouseButtonIsAFingerAndThePrimaryPointer) {
  // Moving the mouse with no button pressed gives a pointer position but no finger.
  Inject::MouseMove({50, 60});
  auto s = Frame();
  EXPECT_TRUE(s.Touches.empty());
  EXPECT_EQ(s.PointerPosition(), glm::vec2(50, 60));

  Inject::MouseDown(0, {50, 60});
  s = Frame();
  ASSERT_EQ(s.Touches.size(), 1u);
  EXPECT_TRUE(s.Touches[0].Mouse);
  EXPECT_EQ(s.Touches[0].FingerId, 0);
  EXPECT_TRUE(s.MouseButtonDown(0));
  EXPECT_TRUE(s.PointerDown());

  Inject::MouseMove({70, 60});
  s = Frame();
  EXPECT_EQ(s.Touches[0].Phase, TouchPhase::Moved);
  EXPECT_TRUE(s.PointerHeld());
  EXPECT_TRUE(s.MouseButton(0));

  Inject::MouseUp(0, {70, 60});
  s = Frame();
  EXPECT_EQ(s.Touches[0].Phase, TouchPhase::Ended);
  EXPECT_TRUE(s.PointerUp());
  EXPECT_TRUE(s.MouseButtonUp(0));

  // Button 1 shows up as a mouse button but, unlike button 0, makes neither a finger nor a pointer
  // press.
  Inject::MouseDown(1, {70, 60});
  s = Frame();
  EXPECT_TRUE(s.Touches.empty());
  EXPECT_TRUE(s.MouseButtonDown(1));
  EXPECT_FALSE(s.PointerDown());
}

TEST_F(InputSystemTest, ControllerButtonsAndAxesPressNumberedActions) {
  InputPlayer* player = InputPlayer::System();
  ASSERT_NE(player, nullptr);
  Inject::ControllerAdded(3);
  Inject::ButtonDown(3, ControllerButton::A);
  Frames(1);
  EXPECT_TRUE(player->GetButtonDown(2));
  EXPECT_TRUE(Input::Current().ButtonDown(ControllerButton::A));

  // A trigger presses past one half and lets go only below 0.4.
  Inject::Axis(3, ControllerAxis::TriggerRight, 0.45f);
  Frames(1);
  EXPECT_FALSE(player->GetButton(1));
  Inject::Axis(3, ControllerAxis::TriggerRight, 0.6f);
  Frames(1);
  EXPECT_TRUE(player->GetButtonDown(1));
  // The same 0.45 that was too little to press is enough to hold. With a single threshold, a
  // trigger resting near it would flicker between pressed and released.
  Inject::Axis(3, ControllerAxis::TriggerRight, 0.45f);
  Frames(1);
  EXPECT_TRUE(player->GetButton(1));
  Inject::Axis(3, ControllerAxis::TriggerRight, 0.3f);
  Frames(1);
  EXPECT_TRUE(player->GetButtonUp(1));

  // Up on the stick is its negative y.
  Inject::Axis(3, ControllerAxis::LeftY, -0.9f);
  Frames(1);
  EXPECT_TRUE(player->GetButtonDown(6));
  EXPECT_FALSE(player->GetButton(7));

  // Two buttons of one action: the action is held while either is.
  Inject::ButtonDown(3, ControllerButton::Start);
  Frames(1);
  // Start joins A on action 2, which is already held, so there is no second press. Letting go of A
  // then gives no release while Start is down.
  EXPECT_FALSE(player->GetButtonDown(2));
  Inject::ButtonUp(3, ControllerButton::A);
  Frames(1);
  EXPECT_FALSE(player->GetButtonUp(2));
  EXPECT_TRUE(player->GetButton(2));

  // A controller that goes away lets go of everything it held.
  Inject::ControllerRemoved(3);
  Frames(1);
  EXPECT_TRUE(player->GetButtonUp(2));
  // Action 6 was still held by the stick, which had not returned to its centre.
  EXPECT_TRUE(player->GetButtonUp(6));
  Frames(1);
  EXPECT_EQ(Input::Current().ActionsHeld, 0u);
}

TEST_F(InputSystemTest, TheGyroscopeIsUnsupportedUntilADeviceHasOne) {
  // Asking for the gyroscope has no effect without one: Enabled reads false and the attitude is
  // the identity rotation.
  Input::SetGyroEnabled(true);
  auto s = Frame();
  EXPECT_FALSE(s.Gyro.Supported);
  EXPECT_FALSE(s.Gyro.Enabled);
  EXPECT_EQ(s.Gyro.Attitude, glm::quat(1, 0, 0, 0));

  const glm::quat tilted = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
  // The device now has a gyroscope, but it is switched off, so the tilt is not reported. Enabling
  // it shows the same tilt without a second injection.
  Inject::Gyro(true, tilted);
  Input::SetGyroEnabled(false);
  s = Frame();
  EXPECT_TRUE(s.Gyro.Supported);
  EXPECT_EQ(s.Gyro.Attitude, glm::quat(1, 0, 0, 0));
  Input::SetGyroEnabled(true);
  s = Frame();
  EXPECT_TRUE(s.Gyro.Enabled);
  EXPECT_EQ(s.Gyro.Attitude, tilted);
}

TEST_F(InputSystemTest, TheSnapshotCarriesTheScreen) {
  Screen::Set(1080, 1920, 400.0f);
  auto s = Frame();
  EXPECT_EQ(s.ScreenWidth, 1080);
  EXPECT_EQ(s.ScreenHeight, 1920);
  EXPECT_EQ(s.Dpi, 400.0f);
}

TEST(InputActionMapTest, BadMappingsNameTheirFault) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Messages name an action by its number, with its name in brackets if it has one. The number is
  // a bit in a 32-bit mask, hence 0 to 31.
  const Case cases[] = {
      {"{", "is not valid JSON"},
      {R"({"Actions": [{"Action": 0, "Name": "Left", "Buttons": ["nosuchbutton"]}]})", "action 0 (Left) names no button 'nosuchbutton'"},
      {R"({"Actions": [{"Action": 1, "Axes": ["+sideways"]}]})", "action 1 names no axis '+sideways'"},
      {R"({"Actions": [{"Action": 32, "Buttons": ["a"]}]})", "is not a number from 0 to 31"},
      {R"({"Actions": [], "Colour": 3})", "no field named 'Colour'"},
  };
  for (const auto& c : cases) {
    std::string error;
    const InputActionMap map = InputActionMap::Parse(c.text, "actions.json", error);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    // With all 64 input bits set no action answers, so a mapping with a fault comes back empty
    // rather than half read.
    EXPECT_EQ(map.ActionsOf(~uint64_t{0}), 0u) << c.text;
  }
}

TEST(InputActionMapTest, AxisDirectionsAreSeparateInputs) {
  std::string error;
  const auto map = InputActionMap::Parse(R"({"Actions": [{"Action": 4, "Axes": ["-leftx"]}, {"Action": 5, "Axes": ["leftx"]}]})",
                                         "actions.json", error);
  EXPECT_EQ(error, "");
  // Inputs are bits of a 64-bit mask and actions are bits of the result. The true picks the
  // negative direction, so "-leftx" gives bit 4, while a name without a sign means the positive
  // direction and gives bit 5.
  EXPECT_EQ(map.ActionsOf(uint64_t{1} << InputActionMap::AxisInput(ControllerAxis::LeftX, true)), 1u << 4);
  EXPECT_EQ(map.ActionsOf(uint64_t{1} << InputActionMap::AxisInput(ControllerAxis::LeftX, false)), 1u << 5);
}

TEST(KeyCodeTest, NamesAndCodesGoBothWays) {
  struct Case {
    const char* name;
    KeyCode key;
  };
  const Case cases[] = {
      {"left", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow}, {"up", KeyCode::UpArrow},
      {"down", KeyCode::DownArrow}, {"escape", KeyCode::Escape},    {"space", KeyCode::Space},
      {"return", KeyCode::Return},  {"q", KeyCode::Q},              {"7", KeyCode::Alpha7},
      {"page up", KeyCode::PageUp}, {"f12", KeyCode::F12},          {"left shift", KeyCode::LeftShift},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
    EXPECT_EQ(KeyName(c.key), c.name);
  }
  // Reading a name ignores case, though KeyName gives the lower-case form. Unknown and empty names
  // give None.
  EXPECT_EQ(KeyFromName("Escape"), KeyCode::Escape);
  EXPECT_EQ(KeyFromName("W"), KeyCode::W);
  EXPECT_EQ(KeyFromName("warp drive"), KeyCode::None);
  EXPECT_EQ(KeyFromName(""), KeyCode::None);
}

// A minimal data object: its one Fields method serves both reading and writing.
struct KeyHolder {
  std::vector<KeyCode> Keys;
  void Fields(FieldVisitor& f) { f("Keys", Keys); }
};

TEST(KeyCodeTest, DataNamesKeys) {
  KeyHolder holder;
  FieldReadContext ctx{"test", nullptr};
  // A key may be given by name, in either case, or by number, here 32 for Space. Writing uses the
  // lower-case names, so "Q" and 32 come back as "q" and "space".
  ReadFields(Json::parse(R"({"Keys": ["left", "Q", 32]})"), [&](FieldVisitor& v) { holder.Fields(v); }, ctx);
  EXPECT_EQ(holder.Keys, (std::vector<KeyCode>{KeyCode::LeftArrow, KeyCode::Q, KeyCode::Space}));
  EXPECT_EQ(WriteFields([&](FieldVisitor& v) { holder.Fields(v); }), Json::parse(R"({"Keys": ["left", "q", "space"]})"));
  // Where KeyFromName answers None, reading data throws, so a misspelt key in a file does not pass
  // unnoticed.
  EXPECT_THROW(ReadFields(Json::parse(R"({"Keys": ["hyperspace"]})"), [&](FieldVisitor& v) { holder.Fields(v); }, ctx),
               DataError);
}

}  // namespace
}  // namespace quor::testing
