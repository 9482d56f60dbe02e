#pragma once

#include "interface/GuiView.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

class FuelBarView;
class GuiButton;

// The out-of-fuel hint: up from the moment the tank runs dry on the way from platform 2
// until the next take-off with fuel in the tank.
class TutorialFuelBarView : public GuiView {
 public:
  quor::Ref<GuiButton> Close;

  void Fields(quor::FieldVisitor& f) override;
  // Started by the fuel bar when the tank runs dry on the way from platform 2.
  void OnBegin() override;
  void OnTeardown() override;

  void DoTutorial();

 private:
  quor::Routine Fuel();
  quor::RoutineHandle fuel_{};
  quor::Ref<FuelBarView> fuelBar_;
  int fuelHint_ = 0;
};
