#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace quor {
class Renderer;
}

// Shoots a ball from its place every Period seconds, the first at once.
class BallCannon : public quor::Component {
 public:
  quor::Ref<quor::Object> BallPrefab;
  glm::vec3 StartVelocity{0.0f, 1.0f, 0.0f};
  float Period = 0.5f;
  // Balls that stay in view are never destroyed; past this many of its own live balls the
  // cannon holds its fire, so that it cannot fill the world.
  int MaxBalls = 64;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  // One shot; none when the cap is reached or there is no template.
  quor::Object* Shoot();

 private:
  quor::Routine Fire();

  // Its balls, to count the live ones without walking the scene.
  std::vector<quor::Ref<quor::Object>> balls_;
};

// Goes as soon as no camera sees its renderer.
class AutoDestroyBall : public quor::Component {
 public:
  void OnLateFrame() override;

 private:
  bool rendered_ = false;
  quor::Ref<quor::Renderer> renderer_;
};
