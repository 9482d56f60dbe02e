#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/MilestoneDef.h"

// The catalogue of milestone scenes, loaded from the resource "Milestones".
class Milestones {
 public:
  std::vector<MilestoneDef> SerializeList;

  void Fields(quor::FieldVisitor& f) { f("SerializeList", SerializeList); }

  // Made from the asset on first use and held until Reload; empty (logged) when it cannot be read.
  // Entries keep their place while others are appended, so callers may hold on to one.
  static std::deque<MilestoneDef>& List();
  // The entry for the scene, appended to the held list (not the asset) when there is none.
  static MilestoneDef& GetOrCreateMilestoneDef(const std::string& sceneName);
  static void Reload();
};
