#pragma once

#include <string>

#include "interface/GuiView.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

class GuiButton;
class GuiTrack;

// The rate prompt over a platform, on phones only and until the player said Never or Yes.
// Yes opens the game's page in the store and owes a thank-you, shown once: when the
// player comes back from the store, or half a second later when the store did not take
// the game to the background.
class RateUsView : public GuiView {
 public:
  static constexpr float ThankYouSeconds = 0.5f;

  quor::Ref<GuiTrack> Track;
  quor::Ref<GuiButton> LaterButton;
  quor::Ref<GuiButton> NeverButton;
  quor::Ref<GuiButton> YesButton;
  // The game's page in the application store (configuration).
  std::string StoreAddress;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void ShowAnimated() override;
  void OnApplicationPause(bool paused) override;

  void Never();
  void Later();
  void Yes();
  bool ThankYouOwed() const { return thankyou_; }
  // The prompt is offered only where an application store rates games: Android and phones.
  static bool RatedHere();

 private:
  quor::Routine ThankYouLater();
  void SayThankYou();

  bool thankyou_ = false;
};
