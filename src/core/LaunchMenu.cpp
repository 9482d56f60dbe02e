/*
 * Fills in the price, trip time and balance each time the menu opens and sets its buttons there,
 * so that a press on the launch button runs Launch. Launch reads the balance and ticket state from
 * the save, pays, records the trip, writes the save and hides the menu.
 */
#include "core/LaunchMenu.h"

#include "core/GameVars.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "interface/GuiButton.h"
#include "interface/ScriptLocalization.h"
#include "interface/TextSource.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "services/ViewRegistry.h"
#include "services/Analytics.h"

QUOR_COMPONENT(LaunchMenu);

void LaunchMenu::OnWake() {
  GuiView::OnWake();
  if (GuiViews* views = Gui::Views()) Register(*views, views->LaunchMenu, *this);
}

void LaunchMenu::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("StandardLaunch", StandardLaunch);
  f("Close", Close);
  f("StandardCost", StandardCost);
  f("StandardTime", StandardTime);
  f("CurrentCoins", CurrentCoins);
}

void LaunchMenu::ShowAnimated() {
  GuiView::ShowAnimated();
  if (CurrentCoins) CurrentCoins->SetInteger("C", SaveGame::Instance().Coins());
  if (StandardCost) StandardCost->SetInteger("C", GameVars::StandardLaunchCost);
  // The instant-arrival character is owned from the first start: every trip takes no time.
  const quor::TimeSpan tripTime{};
  if (StandardTime) StandardTime->SetText(ScriptLocalization::NOW());
  // The trip time is captured by value, because the local is gone by the time the button is
  // pressed.
  if (StandardLaunch) StandardLaunch->Click = [this, tripTime] { Launch(tripTime, GameVars::StandardLaunchCost); };
  if (Close) Close->Click = [this] { HideAnimated(); };
  if (Gui* gui = Gui::Instance(); gui && StandardLaunch) gui->UpdateFocus(StandardLaunch.Get());
}

bool LaunchMenu::Launch(quor::TimeSpan time, int32_t cost) {
  SaveGame& save = SaveGame::Instance();
  if (save.Coins() < cost) return false;
  // A second press before the menu has gone would pay again for the same ship.
  if (!save.TicketAvailable()) return false;
  Analytics::LogLaunch(time.ticks == 0 ? "insta" : "standard");
  // SetCoins also switches the ticket tutorial off when this payment takes the balance below the
  // price.
  save.SetCoins(save.Coins() - cost);
  const quor::DateTime now = quor::DateTime::Now();
  save.SetLaunchTime(now);
  // With the zero trip time from ShowAnimated the arrival equals the launch time, so
  // CharacterArrived holds once the clock has passed it.
  save.SetLaunchArrivalTime(now + time);
  save.SetWaitingArrival(true);
  save.SetLaunches(save.Launches() + 1);
  save.Save();
  HideAnimated();
  return true;
}

bool LaunchMenu::OnMenuButton() {
  // A menu that is already hiding does not take the press.
  if (!Visible || Hiding) return false;
  HideAnimated();
  return true;
}

bool LaunchMenu::HandlesMenuButton() { return Visible && !Hiding; }
