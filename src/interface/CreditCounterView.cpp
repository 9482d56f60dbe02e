/*
 * Keeps the shown number equal to the saved coins, and loops a hint while a ticket is available. A
 * click then opens the launch menu, provided the lander is on a platform. Count animates a gain
 * that the save must already include, since the count-up starts from the coins less the amount.
 * While a count-up runs, animating_ stops the frame step from writing the final number early.
 */
#include "interface/CreditCounterView.h"

#include <cmath>

#include "core/Game.h"
#include "core/LaunchMenu.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "interface/TextSource.h"
#include "platform/app/Time.h"
#include "platform/math/Mathf.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

QUOR_COMPONENT(CreditCounterView);

void CreditCounterView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("CreditText", CreditText);
  f("Button", Button);
}

void CreditCounterView::OnBegin() {
  if (GuiButton* button = Button.Get()) {
    button->Click = [] {
      if (!Game::HasInstance() || !Game::Instance().OnPlatform || !SaveGame::Instance().TicketAvailable()) return;
      GuiViews* views = Gui::Views();
      if (LaunchMenu* menu = views ? views->LaunchMenu.Get() : nullptr) menu->ShowAnimated();
    };
  }
}

void CreditCounterView::OnFrame() {
  GuiView::OnFrame();
  SaveGame& save = SaveGame::Instance();
  if (save.Coins() != lastCredits_ && !animating_) Write(save.Coins());
  const bool ticket = save.TicketAvailable();
  if (!HasSequence("TapLoop")) return;
  // Testing what is playing first starts or stops the hint once per change, not on each frame.
  if (ticket && !IsPlayingSingle("TapLoop")) PlaySingle("TapLoop");
  if (!ticket && IsPlayingSingle("TapLoop")) StopSingle("TapLoop");
}

void CreditCounterView::Write(int32_t value) {
  lastCredits_ = value;
  if (TextSource* text = CreditText.Get()) text->SetInteger("C", value);
}

int32_t CreditCounterView::CountValue(int32_t coins, int32_t amount, float elapsed) {
  const float from = static_cast<float>(coins - amount);
  // Halves go to the even neighbour.
  return static_cast<int32_t>(std::nearbyint(quor::Mathf::Lerp(from, static_cast<float>(coins), elapsed / CountSeconds)));
}

void CreditCounterView::Count(int32_t amount) {
  // A hidden view plays its intro first, and the intro's end calls back here to count. Without an
  // intro the count starts at once.
  if (!Visible) {
    Show();
    if (HasSequence("Intro")) {
      Play("Intro", [this, amount] { Count(amount); });
      return;
    }
  }
  Play("Count");
  // An amount of zero or less plays the sequence only; the frame step brings the number up to
  // date.
  if (amount > 0) StartRoutine(CountUp(amount));
}

quor::Routine CreditCounterView::CountUp(int32_t amount) {
  // A gain during a count-up counts beside it; the frame step waits for the last to end.
  ++counting_;
  animating_ = true;
  const double began = quor::Time::Elapsed();
  for (;;) {
    const float elapsed = static_cast<float>(quor::Time::Elapsed() - began);
    if (!(elapsed < CountSeconds)) break;
    // The coins are read afresh, so a change during the count shifts both its start and its end.
    const int32_t value = CountValue(SaveGame::Instance().Coins(), amount, elapsed);
    if (value != lastCredits_) Write(value);
    co_await quor::NextFrame();
  }
  // No final value is written here. Once the last count-up clears the flag, the frame step sees
  // any difference and writes the exact total.
  animating_ = --counting_ > 0;
}
