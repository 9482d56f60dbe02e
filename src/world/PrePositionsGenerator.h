#pragma once

#include <memory>

#include "world/PrePosition.h"
#include "world/PrefabGenerator.h"

// A generator over an authored position list: every enabled position inside the window is
// placed or kept at every call.
class PrePositionsGenerator : public PrefabGenerator {
 public:
  std::shared_ptr<::PrePosition> PrePosition;

  void Fields(quor::FieldVisitor& f) override;

  void Generate(WorldGenerator& worldGenerator, float startX, float endX) override;
  // The listed position of number n in current world coordinates, placed or not; zero
  // outside the list.
  glm::vec3 GetInstancePosition(int n) const override;
  virtual bool ShouldPlaceInstance() { return true; }

  int Count() const { return PrePosition ? static_cast<int>(PrePosition->Values.size()) : 0; }
};
