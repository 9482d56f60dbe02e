#pragma once

#include "interface/GuiView.h"
#include "platform/scene/Ref.h"

class GuiButton;
class GuiTrack;
class TextSource;

// The tap marker over an arrived supply ship; the arrival points it at the ship and sets
// what its button does.
class ArrivalHUDView : public GuiView {
 public:
  quor::Ref<GuiButton> Button;
  quor::Ref<GuiTrack> Track;
  quor::Ref<TextSource> TapText;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
};
