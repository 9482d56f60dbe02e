#pragma once

#include "interface/GuiView.h"
#include "platform/scene/Ref.h"

class GuiButton;
class GuiTrack;

// The hint beside a selfie spot; the spot points Track at itself, shows the hint and takes
// it away after a while unless the player dismissed it first.
class TutorialSelfieView : public GuiView {
 public:
  quor::Ref<GuiTrack> Track;
  quor::Ref<GuiButton> Dismiss;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  // Shown with the focus on Dismiss, so a remote can close it at once.
  void ShowAnimated() override;
};
