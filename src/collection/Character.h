#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/Fields.h"

// One roster entry: a character id with its lander scene and its world scene.
struct Character {
  std::string Name;
  // The authored path of the lander scene, with folder and extension.
  std::string Scene;
  // The name under which the world scene is loaded.
  std::string World;
  bool Enabled = true;
  // A ticket may draw this character only while at least this many are owned.
  int32_t MinPreviousCharacters = 0;

  void Fields(quor::FieldVisitor& f) {
    f("Name", Name);
    f("Scene", Scene);
    f("World", World);
    f("Enabled", Enabled);
    f("MinPreviousCharacters", MinPreviousCharacters);
  }

  // The lander scene's file name without folder and extension.
  std::string SceneName() const;
  // The translation of "Character" + Name, or Name when there is none.
  std::string DisplayName() const;
};
