/*
 * Shows a closable hint when the fuel bar signals an empty tank and takes it away once the lander
 * flies with fuel again. OnBegin subscribes to the bar's signal, each signal restarts the Fuel
 * routine, and OnTeardown ends the subscription.
 */
#include "interface/TutorialFuelBarView.h"

#include "core/Game.h"
#include "flight/Lander.h"
#include "interface/FuelBarView.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

QUOR_COMPONENT(TutorialFuelBarView);

namespace {

// On a platform, or in the air with an empty tank.
bool StillDry() {
  if (!Game::HasInstance()) return false;
  const Game& game = Game::Instance();
  const Lander* lander = game.CurrentLander.Get();
  return game.OnPlatform || (lander && lander->Fuel == 0.0f);
}

}  // namespace

void TutorialFuelBarView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("Close", Close);
}

void TutorialFuelBarView::OnBegin() {
  GuiView::OnBegin();
  if (GuiButton* close = Close.Get()) close->Click = [this] { HideAnimated(); };
  GuiViews* views = Gui::Views();
  // Kept so that OnTeardown unsubscribes from the same bar it subscribed to.
  fuelBar_.Reset(views ? views->FuelBar.Get() : nullptr);
  if (FuelBarView* bar = fuelBar_.Get()) fuelHint_ = bar->FuelHint.Subscribe([this] { DoTutorial(); });
}

void TutorialFuelBarView::OnTeardown() {
  GuiView::OnTeardown();
  if (FuelBarView* bar = fuelBar_.Get()) bar->FuelHint.Unsubscribe(fuelHint_);
}

void TutorialFuelBarView::DoTutorial() {
  // A second empty tank before the first hint went only starts it over.
  StopRoutine(fuel_);
  fuel_ = StartRoutine(Fuel());
}

// The wait also lasts while the view is playing a sequence, so the show animation is not cut
// short.
quor::Routine TutorialFuelBarView::Fuel() {
  ShowAnimated();
  if (Gui* gui = Gui::Instance()) gui->UpdateFocus(Close.Get());
  while (StillDry() || IsPlaying()) co_await quor::NextFrame();
  // Gives the focus up only if it still rests on Close; by now another view may have taken it.
  if (Gui* gui = Gui::Instance(); gui && Close && gui->FocusView.Get() == Close.Get()) gui->UpdateFocus(nullptr);
  // The button may have hidden the view already, since closing does not end the wait above.
  if (Visible && !Hiding) HideAnimated();
}
