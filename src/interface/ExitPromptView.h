#pragma once

#include "interface/GuiView.h"
#include "platform/scene/Ref.h"

class GuiButton;

// Asks whether to leave the game: the GUI root opens it when the back key is not used
// while the platform menu is up. "No" (or the back key again) closes it, "yes" quits.
class ExitPromptView : public GuiView {
 public:
  quor::Ref<GuiButton> NoButton;
  quor::Ref<GuiButton> YesButton;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void ShowAnimated() override;
  bool OnMenuButton() override;
  bool HandlesMenuButton() override;

 private:
  bool Open() const { return Visible && !Hiding; }
};
