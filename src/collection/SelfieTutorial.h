#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace quor {
class Collider;
}
class SelfieTrigger;

// Beside a selfie spot: the first time the player's lander rests near it on the first loop,
// the spot's marker plays "Tutorial" and the selfie hint points at it for eight seconds.
class SelfieTutorial : public quor::Component {
 public:
  static constexpr double HintSeconds = 8.0;

  quor::Ref<SelfieTrigger> Trigger;
  bool tutorialShown = false;

  void Fields(quor::FieldVisitor& f) override;
  void OnOverlapStay(quor::Collider& other) override;

 private:
  quor::Routine HideHintLater();
};
