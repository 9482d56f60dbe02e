#pragma once

#include <cstdint>
#include <string>

#include "platform/math/Bounds.h"
#include "platform/scene/Fields.h"

// One milestone scene of the catalogue.
struct MilestoneDef {
  std::string SceneName;
  // Centre and extents in absolute world coordinates.
  quor::Bounds Bounds;
  int32_t SelfieCount = 0;
  // The platform number the gallery shows for it.
  int32_t Platform = 0;
  // The scene is loaded or its load has started; run-time state only.
  bool Loaded = false;

  void Fields(quor::FieldVisitor& f) {
    f("SceneName", SceneName);
    f("Bounds", Bounds);
    f("SelfieCount", SelfieCount);
    f("Platform", Platform);
  }
};
