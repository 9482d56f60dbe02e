/*
 * Fires balls on a timer and leaves their removal to the balls. The cannon gives each ball an
 * AutoDestroyBall, which destroys it once it is out of view. The ball's reference in the cannon's
 * list then turns empty, and that frees room under MaxBalls for another shot.
 */
#include "flight/BallCannon.h"

#include <algorithm>

#include "platform/physics/RigidBody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(BallCannon);
QUOR_COMPONENT(AutoDestroyBall);

void BallCannon::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("BallPrefab", BallPrefab);
  f("StartVelocity", StartVelocity);
  f("Period", Period);
  f("MaxBalls", MaxBalls);
}

void BallCannon::OnBegin() {
  StartRoutine(Fire());
}

quor::Routine BallCannon::Fire() {
  for (;;) {
    Shoot();
    co_await quor::Seconds(Period);
  }
}

quor::Object* BallCannon::Shoot() {
  if (!BallPrefab) return nullptr;
  // Destroyed balls leave the list before the count, or the cannon would fall silent for good
  // after MaxBalls shots.
  std::erase_if(balls_, [](const quor::Ref<quor::Object>& b) { return !b; });
  if (static_cast<int>(balls_.size()) >= MaxBalls) return nullptr;
  quor::Object* ball = quor::Object::Instantiate(*BallPrefab, GetTransform().Position(), BallPrefab->GetTransform().Rotation());
  ball->SetActive(true);
  ball->AddComponent<AutoDestroyBall>();
  balls_.emplace_back(ball);
  if (quor::RigidBody* body = ball->GetComponent<quor::RigidBody>()) {
    body->SetIsKinematic(false);
    body->SetVelocity(StartVelocity);
  }
  return ball;
}

void AutoDestroyBall::OnLateFrame() {
  // The render comes after the late step, so the flag tells of the last frame: a new ball
  // has had none yet.
  if (!rendered_) {
    rendered_ = true;
    renderer_ = GetObject().GetComponentInChildren<quor::Renderer>();
    return;
  }
  // A ball without a renderer goes here too, at its second late step.
  if (!renderer_ || !renderer_->IsVisible()) quor::Object::Destroy(&GetObject());
}
