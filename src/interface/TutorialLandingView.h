#pragma once

#include <cstdint>

#include "interface/GuiView.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

class GuiButton;

// The landing hint after a hard crash onto platform 3: the game slows down while the wreck
// lies there, and speeds up again once the lander is back or the hint is closed. It comes
// on the first such crash and then on every fourth since the game started.
class TutorialLandingView : public GuiView {
 public:
  quor::Ref<GuiButton> Close;
  // How often the hint was asked for; lives with the view, not with the save.
  int32_t useCount = 0;

  static constexpr float SlowTimeScale = 0.09f;
  static constexpr float SlowPitch = 0.2f;
  static constexpr float SlowDownSeconds = 0.3f;
  static constexpr float SpeedUpSeconds = 1.0f;
  static constexpr float HideAfterRestSeconds = 0.2f;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;

  // Not while the out-of-fuel hint shows; such a crash is not counted either.
  void DoTutorial();

 private:
  quor::Routine Landing();
};
