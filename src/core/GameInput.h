#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "platform/input/InputPlayer.h"
#include "platform/input/InputSnapshot.h"
#include "platform/input/KeyCode.h"

// The player's hands as the lander reads them each frame: a press on the left or right
// half of the screen, the arrow keys, two controller actions and the TV remote's up and
// down keys. On a platform any press asks for a launch; in flight each side fires its
// thruster for as long as it is held. The autopilots write the flags as the player would.
class GameInput : public SingletonComponent<GameInput> {
 public:
  // While false the flags are cleared every frame.
  bool Enabled = true;
  bool LeftEnabled = true;
  bool RightEnabled = true;
  bool Left = false;
  bool Right = false;
  bool Launch = false;
  float LeftPressure = 1.0f;
  float RightPressure = 1.0f;
  // The finger holding each side, -1 for none. Both start at 0, so the first frame
  // without a finger 0 sets them to -1.
  int32_t LeftTouchId = 0;
  int32_t RightTouchId = 0;
  std::vector<quor::KeyCode> LeftKeys{quor::KeyCode::LeftArrow};
  std::vector<quor::KeyCode> RightKeys{quor::KeyCode::RightArrow};
  // Held in the development editor, each raises both pressures by a quarter.
  std::vector<std::string> ModifierKeys{"q", "w", "e", "r"};

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;

 private:
  // A band 0.03 inch wide along the right and top edges of the screen.
  static constexpr float EdgeBandInches = 0.03f;

  void LeftDown();
  void RightDown();
  void LeftUp();
  void RightUp();
  void ReadModifierKeys(const quor::InputSnapshot& input);
  void ReadControllers();
  void ReadKeys(const quor::InputSnapshot& input);
  void ReadTVKeys(const quor::InputSnapshot& input);
  void ReadTouches(const quor::InputSnapshot& input);
  static bool OnPlatform();
  static bool InEdgeBand(const quor::Touch& touch, const quor::InputSnapshot& input);
  // A view of the GUI lies under the point.
  static bool OnGui(const glm::vec3& screenPoint);

  quor::InputPlayer* inputPlayer_ = nullptr;
};
