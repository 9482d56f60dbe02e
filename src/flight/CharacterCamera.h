#pragma once

#include <glm/glm.hpp>

#include "platform/math/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// An inset camera and an arrow that show the lander while it is out of the main camera's
// view: the arrow grows in at the edge as the lander leaves, and the further out the
// lander is, the further the inset camera pulls back.
class CharacterCamera : public quor::Component {
 public:
  quor::Ref<quor::Camera> Camera;
  quor::Ref<quor::Object> Arrow;
  float ArrowMargin = 0.5f;
  glm::vec3 CameraOffset{0.0f, 0.0f, -10.0f};

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;

  // How far p lies outside the rectangle (0 inside).
  static float Outside(const glm::vec3& p, const quor::Bounds& rect);
  // Places the inset camera and the arrow for a lander at p outside the visible rectangle.
  void Place(const glm::vec3& p, const quor::Bounds& rect);
  glm::vec3 ArrowScale() const { return arrowScale_; }

 private:
  glm::vec3 arrowScale_{1.0f};
};

// The sky's camera: it never moves, it only turns with whichever camera draws the game.
class SkyCamera : public quor::Component {
 public:
  void OnBegin() override;
  void OnLateFrame() override;

 private:
  quor::Ref<quor::Camera> camera_;
  float defaultFov_ = 60.0f;
};
