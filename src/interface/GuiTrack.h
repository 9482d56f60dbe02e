#pragma once

#include <glm/glm.hpp>

#include "core/BaseComponent.h"
#include "platform/scene/Ref.h"

namespace quor {
class Camera;
class Object;
}  // namespace quor

// Keeps a GUI object over a point of the game world (markers and bubbles over platforms
// and the lander): the point as TrackCamera (else the game's main camera) sees it, placed
// where the GUI camera shows that spot, at the object's own depth.
class GuiTrack : public BaseComponent {
 public:
  glm::vec3 Point{0.0f};
  quor::Ref<quor::Object> TrackTransform;
  quor::Ref<quor::Camera> TrackCamera;

  void Fields(quor::FieldVisitor& f) override;
  void OnFrame() override;
  void JumpToTarget();
  glm::vec3 Target();
};
