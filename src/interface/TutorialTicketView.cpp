/*
 * Runs the ticket hint as one routine. It waits for the supply box view to go, shows the hint with
 * both counters, and then takes one of two ways: before the first launch, off TV, touch is limited
 * to the coin counter's button; otherwise the hint goes by time. Either way ends when the launch
 * menu shows or the button is no longer active.
 */
#include "interface/TutorialTicketView.h"

#include "core/Game.h"
#include "core/LaunchMenu.h"
#include "core/SaveGame.h"
#include "interface/ComboCounterView.h"
#include "interface/CreditCounterView.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "interface/SupplyBoxGetView.h"
#include "platform/app/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(TutorialTicketView);

namespace {

bool Shown(const GuiView* view) { return view && view->Visible; }

bool SupplyBoxShown() {
  const GuiViews* views = Gui::Views();
  return views && Shown(views->SupplyBoxGet.Get());
}

bool LaunchMenuShown() {
  const GuiViews* views = Gui::Views();
  return views && Shown(views->LaunchMenu.Get());
}

// What the player presses to open the launch menu from the coin counter.
GuiView* CoinCounterButton() {
  GuiViews* views = Gui::Views();
  CreditCounterView* counter = views ? views->CreditCounter.Get() : nullptr;
  return counter ? counter->Button.Get() : nullptr;
}

void ShowIfHidden(GuiView* view) {
  if (view && !view->Visible) view->ShowAnimated();
}

bool Resting() { return Game::HasInstance() && Game::Instance().OnPlatform; }

}  // namespace

void TutorialTicketView::DoTutorial() { StartRoutine(Ticket()); }

quor::Routine TutorialTicketView::Ticket() {
  while (SupplyBoxShown()) co_await quor::NextFrame();
  ShowAnimated();
  if (GuiViews* views = Gui::Views()) {
    // Needed before the waits below, which end at once if the counter's button is not active.
    ShowIfHidden(views->CreditCounter.Get());
    ShowIfHidden(views->ComboCounter.Get());
  }
  // Held as a Ref and tested again each frame, because the button can go away during the wait.
  quor::Ref<GuiView> button(CoinCounterButton());
  auto buttonActive = [&button] { return button && button->GetObject().ActiveInHierarchy(); };
  if (SaveGame::Instance().Launches() == 0 && !Gui::TV()) {
    Gui* gui = Gui::Instance();
    if (gui) gui->SetOnlyTouchView(button.Get());
    while (buttonActive() && !LaunchMenuShown()) co_await quor::NextFrame();
    // Lifts the touch limit before leaving; otherwise nothing but the counter would react to
    // touch.
    if (Gui* root = Gui::Instance()) root->SetOnlyTouchView(nullptr);
    HideAnimated();
    co_return;
  }
  // The time runs from the showing, not from take-off: after 3 seconds on the platform 2 more
  // remain in the air, after 8 the hint goes at take-off.
  const double start = quor::Time::Elapsed();
  while ((Resting() || quor::Time::Elapsed() - start < LaterTicketSeconds) && buttonActive() &&
         !LaunchMenuShown()) {
    co_await quor::NextFrame();
  }
  HideAnimated();
}
