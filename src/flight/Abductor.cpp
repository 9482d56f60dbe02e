#include "flight/Abductor.h"

#include "core/Game.h"
#include "flight/Abductable.h"
#include "flight/Lander.h"
#include "platform/app/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(Abductor);

void Abductor::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("LoopSFX", LoopSFX);
}

void Abductor::OnBegin() {
  GuiView::OnBegin();
  HideAnimated();
  // Not shown yet, so there was nothing to animate: down at once.
  if (!Hiding) Hide();
}

bool Abductor::ShouldShow() {
  if (!Game::HasInstance()) return false;
  const Game& game = Game::Instance();
  const Lander* lander = game.CurrentLander.Get();
  return lander && !game.OnPlatform && !lander->IsDead && !game.CurrentSelfieCamera;
}

void Abductor::OnFrame() {
  GuiView::OnFrame();
  const float now = static_cast<float>(quor::Time::Elapsed());
  if (LoopSFX) {
    if (now - lastAbductTime_ < HumSeconds) {
      if (!LoopSFX->IsPlaying()) LoopSFX->Play();
    } else if (LoopSFX->IsPlaying()) {
      LoopSFX->Stop();
    }
  }
  const bool show = ShouldShow();
  const bool up = Visible && !Hiding;
  if (up && !show) {
    HideAnimated();
  } else if (!up && show) {
    // Called back while drawing up: its hide goes first (the intro would run it on a
    // beam already shown), then the light reaches down again from the saucer.
    if (Hiding) StopCurrentSequence();
    ShowAnimated();
  }
}

void Abductor::OnOverlapStay(quor::Collider& other) {
  quor::Object& object = other.GetObject();
  if (!object.GetComponent<Abductable>() || !Game::HasInstance() || Game::Instance().OnPlatform) return;
  if (auto* body = object.GetComponent<quor::RigidBody>()) {
    body->SetIsKinematic(false);
    glm::vec3 v = body->Velocity();
    v.y = LiftSpeed;
    body->SetVelocity(v);
  }
  lastAbductTime_ = static_cast<float>(quor::Time::Elapsed());
}
