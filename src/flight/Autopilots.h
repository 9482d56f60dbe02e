#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Engine.h"

class Lander;

// The developer autopilot chosen for one run of the game (--autopilot): characters are then
// loaded from their lander scene that carries it ("<scene>LookAhead" or "<scene>Plan"), or,
// for a character without such a scene, from their own scene with the autopilot added.
class Autopilots : public quor::EngineModule {
 public:
  enum class Kind { None, LookAhead, Plan };

  explicit Autopilots(const quor::EngineConfig&) {}

  // None without a running engine.
  static Kind Current();
  static void Choose(Kind kind);
  // "look-ahead" or "plan"; false for anything else.
  static bool Parse(std::string_view name, Kind& kind);
  // The scene to load for a character's lander scene.
  static std::string SceneFor(const std::string& landerScene);
  // Adds the chosen autopilot to a lander that does not carry it yet.
  static void Attach(Lander& lander);

 private:
  static Autopilots* Running();
  Kind kind_ = Kind::None;
};
