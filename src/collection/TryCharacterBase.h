#pragma once

#include "interface/GuiView.h"

// The base of the trial's banner: it keeps the running countdown.
class TryCharacterBase : public GuiView {
 public:
  void ShowAnimated() override;

 protected:
  quor::RoutineHandle countdown_;
};
