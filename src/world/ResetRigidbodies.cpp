/*
 * Records the local pose and kinematic flag of the rigid bodies below it when first enabled under
 * a WorldGenerator, freezes and restores them on disable, and gives the flags back on the next
 * enable.
 */
#include "world/ResetRigidbodies.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "world/WorldGenerator.h"

QUOR_COMPONENT(ResetRigidbodies);

void ResetRigidbodies::OnEnable() {
  for (quor::Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (t->GetObject().GetComponent<WorldGenerator>()) IsBase = false;
  }
  if (IsBase) return;
  // Poses are recorded once; a later enable hands back only the kinematic flag, as OnDisable has
  // already restored the pose.
  if (!backups_.empty()) {
    for (const Backup& b : backups_) {
      if (b.body) b.body->SetIsKinematic(b.isKinematic);
    }
    return;
  }
  for (quor::RigidBody* body : GetObject().GetComponentsInChildren<quor::RigidBody>(true)) {
    const quor::Transform& t = body->GetTransform();
    backups_.push_back({t.LocalPosition(), t.LocalRotation(), quor::Ref<quor::RigidBody>(body), body->IsKinematic()});
  }
}

void ResetRigidbodies::OnDisable() {
  for (const Backup& b : backups_) {
    if (!b.body) continue;
    b.body->SetIsKinematic(true);
    b.body->GetTransform().SetLocalPosition(b.position);
    b.body->GetTransform().SetLocalRotation(b.rotation);
    b.body->SetVelocity(glm::vec3(0.0f));
    b.body->SetAngularVelocity(glm::vec3(0.0f));
  }
}
