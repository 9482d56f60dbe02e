#pragma once

#include "interface/GuiView.h"

class GuiButton;

// The overlay shown while the player aims the selfie camera; "TakePicture" plays on the shot.
class SelfieCameraView : public GuiView {
 public:
  quor::Ref<GuiButton> TakePictureButton;

  void Fields(quor::FieldVisitor& f) override;
};
