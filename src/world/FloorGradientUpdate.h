#pragma once

#include <limits>

#include <glm/glm.hpp>

#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace quor {
class Object;
}

// Tells a floor material where the ground lies under its origin ("_FloorReference"), once
// the terrain there is built.
class FloorGradientUpdate : public quor::Component {
 public:
  glm::vec3 Direction{0.0f, -1.0f, 0.0f};
  quor::Ref<quor::Object> Origin;
  quor::Ref<quor::Renderer> Renderer;

  void Fields(quor::FieldVisitor& f) override;
  void OnPhysicsStep() override;

 private:
  glm::vec3 lastReference_{0.0f};
  float lastOriginX_ = std::numeric_limits<float>::infinity();
};
