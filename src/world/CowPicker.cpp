/*
 * Turns a touch into a pickup, whether it arrives as an overlap or as a contact: both handlers go
 * to Pick. Pick checks the cow and the lander, reports to the game, refills the tank, then leaves
 * a routine to shrink and hide the cow over the next frames.
 */
#include "world/CowPicker.h"

#include <algorithm>

#include "core/Game.h"
#include "core/Tween.h"
#include "flight/Abductable.h"
#include "flight/Lander.h"
#include "platform/app/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(CowPicker);

namespace {

// Shrinks the cow to nothing, then gives it back its size, hidden until it is placed anew.
quor::Routine Shrink(quor::Ref<quor::Object> cow) {
  if (!cow) co_return;
  const glm::vec3 start = cow->GetTransform().LocalScale();
  float elapsed = 0.0f;
  while (elapsed < CowPicker::ShrinkSeconds) {
    // Halfway, at 0.15 s, the squared ease gives 0.25, so the cow still has 75% of its size.
    const float k = 1.0f - Tween::QuadEaseIn(elapsed / CowPicker::ShrinkSeconds, 0.0f, 1.0f, 1.0f);
    cow->GetTransform().SetLocalScale(start * k);
    co_await quor::NextFrame();
    // The cow may be destroyed while the routine is suspended.
    if (!cow) co_return;
    elapsed += quor::Time::DeltaTime();
  }
  cow->GetTransform().SetLocalScale(start);
  cow->SetActive(false);
}

}  // namespace

void CowPicker::Fields(quor::FieldVisitor& f) { f("PickSFX", PickSFX); }

// With a tank of 100, 30 becomes 50 while 80 stays 80.
float CowPicker::FuelAfterCow(float fuel, float maxFuel) { return std::max(fuel, maxFuel * 0.5f); }

void CowPicker::OnOverlapBegin(quor::Collider& other) { Pick(other.GetObject()); }

void CowPicker::OnContactBegin(const quor::Contact& contact) {
  if (quor::Object* other = contact.OtherObject()) Pick(*other);
}

void CowPicker::Pick(quor::Object& cow) {
  if (!cow.GetComponent<Abductable>() || !Game::HasInstance()) return;
  Lander* lander = Game::Instance().CurrentLander.Get();
  if (!lander || lander->IsDead || !cow.ActiveSelf() || !cow.ActiveInHierarchy()) return;
  Game::Instance().PickedUpCow();
  lander->Fuel = FuelAfterCow(lander->Fuel, lander->MaxFuel);
  // The shrink runs on the picker: the cow's own components may be switched off with it.
  StartRoutine(Shrink(quor::Ref<quor::Object>(&cow)));
  if (PickSFX) PickSFX->Play();
}
