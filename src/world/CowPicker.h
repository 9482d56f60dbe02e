#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace quor {
class Collider;
class Object;
struct Contact;
}  // namespace quor

// Collects the cows the live lander touches: each counts for the game, tops the tank up to
// half and shrinks away.
class CowPicker : public quor::Component {
 public:
  quor::Ref<quor::AudioSource> PickSFX;
  static constexpr float ShrinkSeconds = 0.3f;

  void Fields(quor::FieldVisitor& f) override;
  void OnOverlapBegin(quor::Collider& other) override;
  void OnContactBegin(const quor::Contact& contact) override;

  void Pick(quor::Object& cow);
  // The tank after a cow: at least half full.
  static float FuelAfterCow(float fuel, float maxFuel);
};
