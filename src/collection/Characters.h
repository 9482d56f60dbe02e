#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "collection/Character.h"

// The roster, loaded from the resource "Characters", and its lookups.
class Characters {
 public:
  std::vector<Character> SerializeList;
  std::string DefaultCharacter;
  std::string DoubleCoinCharacter;
  std::string InstantArrivalCharacter;

  void Fields(quor::FieldVisitor& f) {
    f("SerializeList", SerializeList);
    f("DefaultCharacter", DefaultCharacter);
    f("DoubleCoinCharacter", DoubleCoinCharacter);
    f("InstantArrivalCharacter", InstantArrivalCharacter);
  }

  // The roster asset, loaded on first use; an empty roster (logged) when it cannot be read.
  static Characters& Instance();
  // The enabled characters in authored order; held until Reload.
  static const std::vector<Character>& List();
  // The enabled characters not owned yet; made anew on every call.
  static std::vector<Character> PendingList();
  // The enabled character with exactly this id, or none.
  static const Character* ByName(const std::string& id);
  static bool IsSpecial(const std::string& id);
  static int32_t OwnedCount();
  static int32_t Total();
  static void Reload();

  // Whether a character is owned, as the save document says.
  static bool IsOwned(const std::string& id);
  // The localisation facility's term lookup; answers nothing until one is set.
  static void SetTranslator(std::function<std::string(const std::string& term)> translate);
  static std::string Translate(const std::string& term);
};
