#pragma once

#include "interface/GuiView.h"
#include "platform/scene/Ref.h"

class GuiButton;

// Tells the player, once a run and once the game is on screen, that nothing will be saved
// (the data folder cannot be written or is held by another game). The reason itself is in
// the log; the player reads what it means for them.
class SaveFailedMessageView : public GuiView {
 public:
  quor::Ref<GuiButton> DismissButton;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;

  // Whether this run has told the player already.
  static bool Told();
};
