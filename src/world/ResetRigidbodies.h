#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// On a generated physics prop: puts knocked-over bodies back as they were when the prop is
// recycled, and lets them move again when it is placed anew.
class ResetRigidbodies : public quor::Component {
 public:
  struct Backup {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    quor::Ref<quor::RigidBody> body;
    bool isKinematic = false;
  };
  // A template outside the generators: it leaves its bodies alone.
  bool IsBase = true;

  void OnEnable() override;
  void OnDisable() override;
  const std::vector<Backup>& Backups() const { return backups_; }

 private:
  std::vector<Backup> backups_;
};
