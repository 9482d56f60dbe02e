/*
 * Shows the time left in a character trial and ends the trial when it runs out. Showing the view
 * starts a countdown routine, which waits for take-off, passes the remaining time to the text and
 * the timer clip frame by frame, hides the view at zero and loads the former character at the next
 * rest. The save must already hold that character when the view is shown.
 */
#include "collection/TryCharacterBannerView.h"

#include <cmath>
#include <cstdio>

#include "core/Game.h"
#include "core/GameVars.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "interface/TextSource.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "services/ViewRegistry.h"

QUOR_COMPONENT(TryCharacterBannerView);

namespace {

bool Resting() { return Game::HasInstance() && Game::Instance().OnPlatform; }

}  // namespace

void TryCharacterBannerView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("TextTimer", TextTimer);
  f("Timer", Timer);
  f("lastTimeSpan", lastTimeSpan);
}

void TryCharacterBannerView::OnWake() {
  GuiView::OnWake();
  if (GuiViews* views = Gui::Views()) Register(*views, views->TryCharacterBanner, *this);
}

void TryCharacterBannerView::ShowAnimated() {
  TryCharacterBase::ShowAnimated();
  // A countdown left from an earlier show would end the new trial at its own, earlier time.
  if (countdown_) StopRoutine(countdown_);
  countdown_ = StartRoutine(Countdown());
}

std::string TryCharacterBannerView::Format(quor::TimeSpan timeSpan) {
  const int whole = static_cast<int>(std::ceil(timeSpan.TotalSeconds()));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
  return text;
}

void TryCharacterBannerView::UpdateTimer(quor::TimeSpan timeSpan) {
  const int whole = static_cast<int>(std::ceil(timeSpan.TotalSeconds()));
  // The text is written only when the whole second changes, while the clip below moves on every
  // call.
  if (whole != lastTimeSpan) {
    if (TextTimer) TextTimer->SetString("T", Format(timeSpan));
    lastTimeSpan = whole;
  }
  if (quor::Animation* timer = Timer.Get(); timer && !timer->Clips.empty() && timer->Clips.front()) {
    const double total = GameVars::TryCharacterDuration.TotalSeconds();
    // With half of the trial left this is 0.5, so the clip is sampled at half its length.
    const float fraction = static_cast<float>(1.0 - timeSpan.TotalSeconds() / total);
    timer->SampleFirst(fraction * timer->Clips.front()->Length);
  }
}

// The end is kept on the universal clock: a change of local time (summer time) neither ends
// the trial at once nor stretches it by an hour, while a clock set forward still shortens it.
quor::Routine TryCharacterBannerView::Countdown() {
  quor::TimeSpan remaining = GameVars::TryCharacterDuration;
  UpdateTimer(remaining);
  while (Resting()) co_await quor::NextFrame();
  // The end is fixed only after take-off, so waiting on the platform costs no trial time.
  const quor::DateTime end = quor::DateTime::UtcNow() + remaining;
  while (remaining.ticks > 0) {
    remaining = end - quor::DateTime::UtcNow();
    // A frame that comes late still shows 00:00 and the clip's last pose.
    if (remaining.ticks < 0) remaining = {};
    UpdateTimer(remaining);
    if (remaining.ticks > 0) co_await quor::NextFrame();
  }
  HideAnimated();
  while (!Resting()) co_await quor::NextFrame();
  SaveGame& save = SaveGame::Instance();
  save.SetIsTryingCharacter(false);
  if (Game::HasInstance()) Game::Instance().LoadCharacter(save.PreviousCharacter());
}
