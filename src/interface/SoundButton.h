#pragma once

#include "interface/GuiButton.h"
#include "platform/scene/Ref.h"

// The sound switch of the platform menu: each click turns the game's sound on or off,
// stores the choice in the save and sets the mixer; On or Off shows which it is.
class SoundButton : public GuiButton {
 public:
  quor::Ref<quor::Object> On;
  quor::Ref<quor::Object> Off;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;

  void Toggle();

 private:
  void ShowSetting();
};
