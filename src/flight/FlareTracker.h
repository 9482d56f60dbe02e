#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// A lens flare that sits where the sun shows in the sky camera, and sticks to the edge of
// the screen where the sun was last seen once it has left the view.
class FlareTracker : public quor::Component {
 public:
  quor::Ref<quor::Renderer> Track;
  quor::Ref<quor::Camera> SkyCamera;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;

  // The sky camera's viewport point the flare goes to.
  glm::vec3 FlarePoint();
  const glm::vec3& LastBorder() const { return lastBorder_; }

 private:
  // From the tracked object to the middles of its top, bottom, right and left edges.
  std::array<glm::vec3, 4> borders_{};
  glm::vec3 lastBorder_{0.0f};
};
