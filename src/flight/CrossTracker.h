#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// A repeating pattern around the lander: snapped to whole tiles of the pattern, so it
// seems fixed in the world, and drifting by Velocity within one tile.
class CrossTracker : public quor::Component {
 public:
  // Two corners of one tile of the pattern.
  quor::Ref<quor::Object> LowLeft;
  quor::Ref<quor::Object> UpRight;
  glm::vec2 RepeatSize{1.0f, 1.0f};
  glm::vec3 Offset{0.0f, 0.0f, 1.0f};
  glm::vec3 Velocity{0.0f, -1.0f, 0.0f};

  void Fields(quor::FieldVisitor& f) override;
  void OnPhysicsStep() override;

  // Where the pattern stands for a lander at `landerPosition`, after one drift step of dt.
  glm::vec3 Track(const glm::vec3& landerPosition, float dt);
  const glm::vec3& Drift() const { return gravityOffset_; }

 private:
  glm::vec3 gravityOffset_{0.0f};
};
