/*
 * Runs one supply box from showing to payout. ShowAnimated settles the coin amount at once, Open
 * only plays the reveal and moves the focus on, and Dismiss pays that amount into the save. The
 * amount is held in coins_ between these steps.
 */
#include "interface/SupplyBoxGetView.h"

#include "core/Game.h"
#include "core/GameVars.h"
#include "core/SaveGame.h"
#include "interface/CreditCounterView.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "interface/TextSource.h"
#include "platform/app/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "services/LocalNotifications.h"

QUOR_COMPONENT(SupplyBoxGetView);

namespace {

void Focus(GuiView* view) {
  if (Gui* gui = Gui::Instance(); gui && view) gui->UpdateFocus(view);
}

}  // namespace

void SupplyBoxGetView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("DismissButton", DismissButton);
  f("OpenButton", OpenButton);
  f("Text", Text);
}

void SupplyBoxGetView::OnBegin() {
  if (GuiButton* open = OpenButton.Get()) open->Click = [this] { Open(); };
  if (GuiButton* dismiss = DismissButton.Get()) dismiss->Click = [this] { Dismiss(); };
}

void SupplyBoxGetView::ShowAnimated() {
  open_ = false;
  Show();
  if (HasSequence("Intro")) Play("Intro", [this] { if (HasSequence("Loop")) Play("Loop"); });
  // The first box pays exactly one standard launch, without draw or multiplier. The count rises
  // only in Dismiss, so a box shown but not collected is still the first.
  coins_ = SaveGame::Instance().SupplyBoxCount() == 0 ? GameVars::StandardLaunchCost : GetSupplyBoxCoins();
  if (TextSource* text = Text.Get()) text->SetInteger("C", coins_);
  Focus(OpenButton.Get());
}

void SupplyBoxGetView::Open() {
  if (open_) return;
  open_ = true;
  if (HasSequence("Open")) Play("Open");
  Focus(DismissButton.Get());
}

void SupplyBoxGetView::Dismiss() {
  // Turns away a second press while the hide animation runs; otherwise the same coins would be
  // paid again.
  if (!Visible || Hiding) return;
  HideAnimated();
  SaveGame& save = SaveGame::Instance();
  save.SetCoins(save.Coins() + coins_);
  save.SetSupplyBoxCount(save.SupplyBoxCount() + 1);
  save.Save();
  if (LocalNotifications::HasInstance()) LocalNotifications::Instance().ReScheduleAll();
  GuiViews* views = Gui::Views();
  if (CreditCounterView* counter = views ? views->CreditCounter.Get() : nullptr) counter->Count(coins_);
  if (Game::HasInstance()) Game::Instance().DoTicketTutorial();
}

// Walks the pairs, taking each weight off r until r fits. With r = 0.35 the first weight leaves
// 0.25, which fits the second weight 0.3, so the box pays the base minus 10, times the multiplier.
int32_t SupplyBoxGetView::CoinsForDraw(float r, int32_t multiplier) {
  for (size_t i = 0; i + 1 < Delta.size(); i += 2) {
    const float delta = Delta[i], weight = Delta[i + 1];
    if (r <= weight) return (GameVars::CoinsPerSupplyBoxBase + static_cast<int32_t>(delta)) * multiplier;
    r -= weight;
  }
  // Reached when rounding leaves r slightly above the last weight.
  return GameVars::CoinsPerSupplyBoxBase * multiplier;
}

int32_t SupplyBoxGetView::GetSupplyBoxCoins() {
  float sum = 0.0f;
  // The weights need not add up to 1, since the draw is scaled by their sum, here 1.1.
  for (size_t i = 1; i < Delta.size(); i += 2) sum += Delta[i];
  return CoinsForDraw(quor::Random::Value() * sum, SaveGame::Instance().CoinMultiplier());
}
