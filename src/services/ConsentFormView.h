#pragma once

#include <functional>

#include "interface/GuiView.h"
#include "platform/scene/Ref.h"

class GuiButton;

// The consent form as the player sees it in the game window: the stand-in of the consent service
// shows it through this view, and the player's choice goes back to the service once.
class ConsentFormView : public GuiView {
 public:
  quor::Ref<GuiButton> Agree;
  quor::Ref<GuiButton> Refuse;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnTeardown() override;

  // Shown animated, the only view that takes touches until answered.
  void Ask(bool modifyConsent, std::function<void(bool consent)> answer);
  void Choose(bool consent);
  bool Asking() const { return static_cast<bool>(answer_); }

 private:
  std::function<void(bool)> answer_;
};
