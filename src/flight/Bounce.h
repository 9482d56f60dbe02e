#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// A bouncy obstacle: throws the current lander back off the face it hit, with a push that
// grows with the closing speed, and pushes back on itself or on a chosen body. Bounces
// closer than the cooldown count once; the lander dies at its bounce limit.
class Bounce : public quor::Component {
 public:
  float MinForce = 4.0f;
  float ForceFactor = 6.0f;
  float MaxForce = 10.0f;
  quor::Ref<quor::RigidBody> ApplyForceTo;
  float OtherForceScaling = 0.5f;
  // The faces the push back on the obstacle goes along; empty: the cube's.
  std::vector<glm::vec3> BounceNormals;
  static constexpr float Cooldown = 0.15f;

  void Fields(quor::FieldVisitor& f) override;
  void OnContactBegin(const quor::Contact& contact) override;
  // The bounce handling, also for contacts forwarded from child colliders.
  void HandleContact(const quor::Contact& contact);

  // The cube's faces: left, right, up, down.
  static std::span<const glm::vec3> CubeNormals();
  // The entry closest in angle to n; the earlier one wins a tie.
  static glm::vec3 Closest(std::span<const glm::vec3> normals, const glm::vec3& n);
  // u mirrored on the plane with normal n.
  static glm::vec3 Reflect(const glm::vec3& u, const glm::vec3& n) { return u - 2.0f * glm::dot(u, n) * n; }

 private:
  float lastTimeApplied_ = -150.0f;
};

// On a child collider of a bouncy obstacle: hands its contacts to the nearest Bounce above it.
class ForwardCollision : public quor::Component {
 public:
  void OnBegin() override;
  void OnContactBegin(const quor::Contact& contact) override;

 private:
  quor::Ref<Bounce> receiver_;
};
