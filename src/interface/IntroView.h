#pragma once

#include "interface/GuiView.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

class TextSource;

// The game's title over platform 1, with the tap hint. It comes at every landing on
// platform 1, says the title once more for each loop completed, and leaves as soon as the
// lander takes off. On the first loop, a player who has not launched after WaitForTap
// seconds is shown the hint ("Tap").
class IntroView : public GuiView {
 public:
  float WaitForTap = 4.0f;
  quor::Ref<TextSource> Title;
  quor::Ref<TextSource> Tap;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void ShowAnimated() override;

  // "Quor", then ":Quor" once per completed loop.
  static std::string TitleFor(int loop, const std::string& word);

 private:
  quor::Routine TapRoutine();
  quor::RoutineHandle tapRoutine_;
};
