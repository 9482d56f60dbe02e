#pragma once

#include <memory>

#include "interface/GuiButton.h"
#include "interface/GuiView.h"
#include "platform/scene/Ref.h"

class GuiTrack;

// The offer to sign in to Facebook that a landing platform shows: yes, later, or never
// again (kept in the save).
class FacebookPlatformPrompt : public GuiView {
 public:
  quor::Ref<GuiTrack> Track;
  quor::Ref<GuiButton> LaterButton;
  quor::Ref<GuiButton> NeverButton;
  quor::Ref<GuiButton> YesButton;

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void OnBegin() override;
  // Only where Facebook signs in, and never once the player said never.
  void ShowAnimated() override;
  void Never();
  void Later();
  void Yes();
  bool LoginRunning() const { return *loginIn_; }

 private:
  std::shared_ptr<bool> loginIn_ = std::make_shared<bool>(false);
};
