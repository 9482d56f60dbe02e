#pragma once

#include "interface/GuiView.h"

namespace quor {
class Object;
}

// The marker over a selfie spot, one copy per spot. "Timer" shows the hover's progress,
// "Tutorial" points at it; the selfie hint tracks TutorialReference.
class SelfieArea : public GuiView {
 public:
  quor::Ref<quor::Object> TutorialReference;

  void Fields(quor::FieldVisitor& f) override;
};
