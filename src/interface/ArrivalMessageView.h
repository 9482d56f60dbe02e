#pragma once

#include "interface/GuiView.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

class GuiButton;
class TextSource;

// The message of an arrived supply ship: the platform it waits on in "Platform", and an
// information part ("InfoIntro", "InfoOutro") that Dismiss takes away. On a TV it goes by
// itself after three seconds. The view stays until the arrival hides it.
class ArrivalMessageView : public GuiView {
 public:
  static constexpr float TvDismissSeconds = 3.0f;

  quor::Ref<TextSource> MessageText;
  quor::Ref<GuiButton> DismissButton;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void ShowAnimated() override;

  void Dismiss();
  quor::Routine DismissIn(float seconds);
};
