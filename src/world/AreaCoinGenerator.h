#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/Bounds.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace quor {
class Collider;
class NoiseModule;
}  // namespace quor

// A field of coins across an area: Count coins from its left edge to its right, at heights
// that wander with gradient noise about its middle. Made once, when the game is ready; they
// follow the floating origin as children of this object.
class AreaCoinGenerator : public quor::Component {
 public:
  quor::Ref<quor::Collider> Area;
  int32_t Count = 200;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;

  // Where the coins of an area with these bounds lie.
  static std::vector<glm::vec3> Positions(const quor::Bounds& area, int32_t count, const quor::NoiseModule& noise);
  const std::vector<quor::Ref<quor::Object>>& Coins() const { return coins_; }

 private:
  quor::Routine Generate();
  std::vector<quor::Ref<quor::Object>> coins_;
};
