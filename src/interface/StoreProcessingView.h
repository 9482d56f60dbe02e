#pragma once

#include "interface/GuiView.h"

// The busy overlay of a sign-in: "Intro", then "WaitLoop" until it is taken away.
class StoreProcessingView : public GuiView {
 public:
  void ShowAnimated() override;
};
