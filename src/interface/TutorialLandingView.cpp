/*
 * Decides which crashes bring up the landing hint and runs it. The Landing routine shows the view,
 * holds the fuel bar back, slows time, waits for the lander or the player, and then undoes this in
 * turn. The steps are awaited one after another, so time is back at normal speed before the hint
 * goes by itself.
 */
#include "interface/TutorialLandingView.h"

#include "core/Game.h"
#include "flight/Lander.h"
#include "interface/FuelBarView.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "interface/TutorialFuelBarView.h"
#include "platform/app/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

QUOR_COMPONENT(TutorialLandingView);

namespace {

bool LanderDead() {
  const Lander* lander = Game::HasInstance() ? Game::Instance().CurrentLander.Get() : nullptr;
  // No lander counts as not dead, so the wait in Landing cannot hang on a missing one.
  return lander && lander->IsDead;
}

// The fuel bar stays away while the hint shows.
void HoldFuelBar(bool hold) {
  GuiViews* views = Gui::Views();
  if (FuelBarView* bar = views ? views->FuelBar.Get() : nullptr) bar->ForceHide = hold;
}

bool Resting() { return Game::HasInstance() && Game::Instance().OnPlatform; }

}  // namespace

void TutorialLandingView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("Close", Close);
  f("useCount", useCount);
}

void TutorialLandingView::OnBegin() {
  GuiView::OnBegin();
  if (GuiButton* close = Close.Get()) close->Click = [this] { HideAnimated(); };
}

void TutorialLandingView::DoTutorial() {
  const GuiViews* views = Gui::Views();
  const GuiView* fuelHint = views ? views->TutorialFuelBar.Get() : nullptr;
  if (fuelHint && fuelHint->Visible) return;
  ++useCount;
  // Counts 1, 5, 9 and so on show the hint; the crashes between them only raise the count.
  if (useCount % 4 == 1) StartRoutine(Landing());
}

quor::Routine TutorialLandingView::Landing() {
  ShowAnimated();
  if (Gui* gui = Gui::Instance()) gui->UpdateFocus(Close.Get());
  HoldFuelBar(true);
  if (Game::HasInstance()) co_await Game::Instance().FadeTime(SlowTimeScale, SlowPitch, SlowDownSeconds);
  // Until the replay has put the lander back, or the player closed the hint.
  while (Visible && LanderDead()) co_await quor::NextFrame();
  if (Game::HasInstance()) co_await Game::Instance().FadeTime(1.0f, 1.0f, SpeedUpSeconds);
  // Keeps the hint for up to 0.2 seconds of unscaled time; leaving the platform ends the wait
  // early.
  const double start = quor::Time::UnscaledElapsed();
  while (Resting() && quor::Time::UnscaledElapsed() - start < HideAfterRestSeconds) co_await quor::NextFrame();
  // Skipped when the player closed the hint, which has hidden it already.
  if (Visible) {
    HideAnimated();
    if (Gui* gui = Gui::Instance(); gui && Close && gui->FocusView.Get() == Close.Get()) gui->UpdateFocus(nullptr);
  }
  // Has to be reached on every path through the routine, or the fuel bar would stay hidden.
  HoldFuelBar(false);
}
