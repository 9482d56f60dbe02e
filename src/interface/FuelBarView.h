#pragma once

#include "interface/GuiView.h"
#include "platform/app/Event.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace quor {
class Animation;
}
class Lander;

// The fuel bar of a flight. It follows the current lander's fuel every frame (its clip's
// first frame is a full bar, its last an empty one), plays "NoFuelIntro" and "NoFuelLoop"
// on an empty tank, and when it has to go it first fills up visibly, lingers on the
// platform for TimeToDisappear and then leaves. Shown from platform 7 on, or after the
// first supply box, it brings the coin and combo counters with it.
class FuelBarView : public GuiView {
 public:
  quor::Ref<quor::Animation> FuelAnimation;
  float RefuelTime = 0.3f;
  float TimeToDisappear = 0.0f;
  bool ForceHide = false;
  // Raised when the tank runs dry on platform 2 of the first loop: the fuel hint shows then.
  quor::Event<> FuelHint;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void ShowAnimated() override;
  void HideAnimated() override;

  // Nothing to show: forced away, an endless tank (the last platform) or platform 1.
  bool HideFuel() const;
  void SetFuel(float fraction);
  float LastFuel() const { return lastFuel_; }
  // The lander's fuel as a fraction of its tank; an empty tank of no size reads 0.
  static float FuelFraction(const Lander& lander);

 private:
  quor::Routine Run();
  quor::Routine Track();
  quor::Routine Leave();
  bool FuelHintVisible() const;

  float lastFuel_ = 1.0f;
};
