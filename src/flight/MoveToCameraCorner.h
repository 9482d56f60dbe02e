#pragma once

#include <glm/glm.hpp>

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// Keeps its object in the lower right corner of a camera's view, just in front of it.
class MoveToCameraCorner : public quor::Component {
 public:
  glm::vec3 Offset{0.0f};
  quor::Ref<quor::Camera> Camera;
  static constexpr float Depth = 0.35f;

  void Fields(quor::FieldVisitor& f) override;
  void OnFrame() override;
};

// Copies the main camera rig's position on the chosen axes.
class FollowMainCamera : public quor::Component {
 public:
  bool FollowX = false;
  bool FollowY = false;
  bool FollowZ = false;

  void Fields(quor::FieldVisitor& f) override;
  void OnFrame() override;
};

// A test driver: pans the main camera rig at a steady speed.
class CameraPan : public quor::Component {
 public:
  glm::vec3 Speed{1.0f, 0.0f, 0.0f};

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnPhysicsStep() override;
};
