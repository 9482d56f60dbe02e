/*
 * Puts an enabled body back to rest at its parent's origin, and turns a placed instance by an
 * angle computed from its index alone.
 */
#include "flight/Abductable.h"

#include <cmath>
#include <cstdlib>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

QUOR_COMPONENT(Abductable);

void Abductable::OnEnable() {
  if (quor::RigidBody* body = GetComponent<quor::RigidBody>()) {
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
  quor::Transform& t = GetTransform();
  t.SetLocalPosition(glm::vec3(0.0f));
  t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.SetLocalScale(glm::vec3(1.0f));
}

// The result is 0 or 180 plus -30 to 29 degrees: index 1 gives 54 and 84, so 0 * 180 + 24 - 30 =
// -6.
float Abductable::Yaw(int index) {
  const long a = std::labs(static_cast<long>(std::floor(std::cos(index) * 100.0))) % 2;
  const long b = std::labs(static_cast<long>(std::floor(std::sin(index) * 100.0))) % 60;
  return static_cast<float>(a * 180 + (b - 30));
}

void Abductable::Place(int index) {
  GetTransform().Rotate(glm::vec3(0.0f, Yaw(index), 0.0f));
}
