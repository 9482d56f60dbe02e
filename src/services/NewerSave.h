#pragma once

#include "interface/GuiView.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

class GuiButton;

// Offers the cloud copy of the save that holds more play time: Load adopts it and puts
// lander and camera on its platform behind the fade; Cancel keeps the local save and
// writes it over the cloud copy.
class NewerSave : public GuiView {
 public:
  quor::Ref<GuiButton> Load;
  quor::Ref<GuiButton> Cancel;

  // The registry's message, else the first one loaded; none without one.
  static NewerSave* Find();

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void OnBegin() override;

  // Shown animated; the only view that takes touches until answered.
  void ShowNewerSave();
  void LoadClick();
  void CancelClick();

 private:
  quor::Routine LoadRoutine();
};
