/*
 * Handles the lander's hits on bouncy obstacles. Contacts arrive from the obstacle itself or
 * through a ForwardCollision on a child, and both ways end in HandleContact, so one cooldown and
 * one set of rules cover the whole obstacle. The bounce count lives on the lander and adds up
 * across obstacles, while the cooldown belongs to each Bounce.
 */
#include "flight/Bounce.h"

#include <algorithm>
#include <cmath>

#include "core/Game.h"
#include "flight/Lander.h"
#include "platform/app/Time.h"
#include "platform/physics/Contact.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(Bounce);
QUOR_COMPONENT(ForwardCollision);

namespace {
const glm::vec3 Cube[] = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
}

void Bounce::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("MinForce", MinForce);
  f("ForceFactor", ForceFactor);
  f("MaxForce", MaxForce);
  f("ApplyForceTo", ApplyForceTo);
  f("OtherForceScaling", OtherForceScaling);
  f("bounceNormals", BounceNormals);
}

std::span<const glm::vec3> Bounce::CubeNormals() { return Cube; }

glm::vec3 Bounce::Closest(std::span<const glm::vec3> normals, const glm::vec3& n) {
  glm::vec3 best(0.0f);
  float bestAngle = 1e30f;
  for (const glm::vec3& candidate : normals) {
    const float lengths = glm::length(candidate) * glm::length(n);
    // A zero normal, as from a contact without points, gives angle 0 for each candidate, so the
    // first entry wins.
    const float angle = lengths > 0.0f ? std::acos(std::clamp(glm::dot(candidate, n) / lengths, -1.0f, 1.0f)) : 0.0f;
    if (angle < bestAngle) {
      bestAngle = angle;
      best = candidate;
    }
  }
  return best;
}

void Bounce::OnContactBegin(const quor::Contact& contact) {
  HandleContact(contact);
}

void Bounce::HandleContact(const quor::Contact& contact) {
  if (!Game::HasInstance() || !Game::Instance().CurrentLander) return;
  Game& game = Game::Instance();
  Lander& lander = *game.CurrentLander;
  if (contact.OtherObject() != &lander.GetObject()) return;
  // Tested ahead of speed and cooldown: with MaxBounces 3, the next contact after the third
  // counted bounce kills, even within the cooldown.
  if (!lander.IsDead && lander.BounceCount >= lander.MaxBounces) {
    lander.Die(-contact.RelativeVelocity, nullptr);
    return;
  }
  quor::RigidBody* body = lander.Rigidbody.Get();
  const float s = glm::length(contact.RelativeVelocity);
  // A zero speed has no direction, and returning here leaves the cooldown unstarted.
  if (!body || s == 0.0f) return;
  const float now = static_cast<float>(quor::Time::Elapsed());
  if (now - lastTimeApplied_ < Cooldown) return;
  lastTimeApplied_ = now;
  if (game.Bounce) game.Bounce->Play();
  ++lander.BounceCount;

  const glm::vec3 u = contact.RelativeVelocity / s;
  const glm::vec3 normal = contact.PointCount() > 0 ? contact.Points()[0].Normal : glm::vec3(0.0f);
  const glm::vec3 nc = Closest(CubeNormals(), normal);
  const glm::vec3 nb = BounceNormals.empty() ? nc : Closest(BounceNormals, normal);
  // With the default factors, closing speeds of 0.5, 1.5 and 3 give 3, 9 and 18, clamped to 4, 9
  // and 10.
  const float f = std::clamp(s * ForceFactor, MinForce, MaxForce);
  body->AddForce(Reflect(u, nc) * f, quor::ForceMode::VelocityChange);
  quor::RigidBody* other = ApplyForceTo ? ApplyForceTo.Get() : GetComponent<quor::RigidBody>();
  // An impulse, unlike the lander's velocity change, moves a heavy body less.
  if (other) other->AddForce(-Reflect(u, nb) * f * OtherForceScaling, quor::ForceMode::Impulse);
}

// Starts at the parent: a Bounce on this same object gets its contacts directly.
void ForwardCollision::OnBegin() {
  for (quor::Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (Bounce* b = t->GetObject().GetComponent<Bounce>()) {
      receiver_ = b;
      return;
    }
  }
}

void ForwardCollision::OnContactBegin(const quor::Contact& contact) {
  // Without a bouncy ancestor nothing receives the contact.
  if (receiver_) receiver_->HandleContact(contact);
}
