/*
 * Derives a character's scene name from its path and its shown name from the translations.
 */
#include "collection/Character.h"

#include "collection/Characters.h"

std::string Character::SceneName() const {
  const size_t slash = Scene.find_last_of("/\\");
  std::string file = slash == std::string::npos ? Scene : Scene.substr(slash + 1);
  const size_t dot = file.rfind('.');
  // A dot in first place starts no extension: ".a" stays whole.
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

std::string Character::DisplayName() const {
  const std::string translated = Characters::Translate("Character" + Name);
  return translated.empty() ? Name : translated;
}
