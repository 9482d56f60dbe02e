/*
 * Starts the object's audio source on overlap with a lander, looked for on the collider's own
 * object and then on its rigid body's object, since a lander's colliders may sit on child objects.
 */
#include "world/AudioTrigger.h"

#include "flight/Lander.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(AudioTrigger);

void AudioTrigger::OnOverlapBegin(quor::Collider& other) {
  const quor::RigidBody* body = other.AttachedRigidBody();
  const bool lander = other.GetObject().GetComponent<Lander>() || (body && body->GetObject().GetComponent<Lander>());
  if (!lander) return;
  if (auto* source = GetComponent<quor::AudioSource>()) source->Play();
}
