/*
 * The three buttons each close the prompt, and Never and Yes also set the flag in the save that
 * ShowAnimated checks before it shows anything. Yes leaves a thank-you owed in thankyou_, which
 * either the timer in ThankYouLater or the return from the background settles. Whichever comes
 * first clears the flag, so the other finds nothing to do.
 */
#include "interface/RateUsView.h"

#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiTrack.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/services/Browser.h"
#include "services/AchievementMessage.h"

QUOR_COMPONENT(RateUsView);

void RateUsView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("Track", Track);
  f("LaterButton", LaterButton);
  f("NeverButton", NeverButton);
  f("YesButton", YesButton);
  f("StoreAddress", StoreAddress);
}

void RateUsView::OnBegin() {
  if (GuiButton* b = NeverButton.Get()) b->Click = [this] { Never(); };
  if (GuiButton* b = LaterButton.Get()) b->Click = [this] { Later(); };
  if (GuiButton* b = YesButton.Get()) b->Click = [this] { Yes(); };
}

bool RateUsView::RatedHere() {
  const quor::RuntimePlatform p = quor::Application::Platform();
  return p == quor::RuntimePlatform::Android || p == quor::RuntimePlatform::AndroidTV || p == quor::RuntimePlatform::IPhone;
}

void RateUsView::ShowAnimated() {
  if (SaveGame::Instance().DisableRateUsView() || !RatedHere()) return;
  Show();
  if (GuiTrack* track = Track.Get()) track->JumpToTarget();
  auto focusYes = [this] {
    if (Gui* gui = Gui::Instance(); gui && YesButton) gui->UpdateFocus(YesButton.Get());
  };
  // Yes gets the focus when the intro ends, or at once when there is no intro.
  if (HasSequence("Intro")) Play("Intro", focusYes);
  else focusYes();
}

void RateUsView::Never() {
  SaveGame::Instance().SetDisableRateUsView(true);
  HideAnimated();
}

void RateUsView::Later() { HideAnimated(); }

void RateUsView::Yes() {
  SaveGame::Instance().SetDisableRateUsView(true);
  // A failure is only logged: the prompt still closes and the timer still brings the thank-you.
  if (!quor::Browser::OpenUrl(StoreAddress)) quor::Log::Error("The store page could not be opened");
  StartRoutine(ThankYouLater());
}

quor::Routine RateUsView::ThankYouLater() {
  thankyou_ = true;
  HideAnimated();
  co_await quor::Seconds(ThankYouSeconds);
  if (thankyou_) SayThankYou();
}

void RateUsView::SayThankYou() {
  // Cleared before the toast is looked up, so a missing toast is not tried again.
  thankyou_ = false;
  if (AchievementMessage* toast = AchievementMessage::Find()) toast->ShowThankYou();
}

void RateUsView::OnApplicationPause(bool paused) {
  if (!paused && thankyou_) SayThankYou();
}
