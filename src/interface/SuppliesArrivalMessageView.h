#pragma once

#include "interface/GuiView.h"
#include "platform/scene/Ref.h"

class GuiTrack;

// The marker over the supply box waiting on the next platform: "Intro", then "Loop".
class SuppliesArrivalMessageView : public GuiView {
 public:
  quor::Ref<GuiTrack> Track;

  void Fields(quor::FieldVisitor& f) override;
  void ShowAnimated() override;
};
