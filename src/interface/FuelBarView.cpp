/*
 * Drives the fuel bar from one endless routine that starts once the game is ready and alternates
 * between two phases: following the tank while the bar is wanted, then refilling and hiding it
 * while it is not. Both phases poll the game's state, so nothing has to announce a new lander or
 * platform. The fraction last drawn is kept between them, which lets the refill start from where
 * the bar stood.
 */
#include "interface/FuelBarView.h"

#include <algorithm>

#include "core/Game.h"
#include "core/GameVars.h"
#include "core/SaveGame.h"
#include "core/Tween.h"
#include "flight/Lander.h"
#include "interface/ComboCounterView.h"
#include "interface/CreditCounterView.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "interface/TutorialFuelBarView.h"
#include "platform/anim/Animation.h"
#include "platform/app/Time.h"
#include "platform/math/Mathf.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

QUOR_COMPONENT(FuelBarView);

namespace {

Lander* CurrentLander() { return Game::HasInstance() ? Game::Instance().CurrentLander.Get() : nullptr; }
bool OnPlatform() { return Game::HasInstance() && Game::Instance().OnPlatform; }
double Now() { return quor::Time::Elapsed(); }

}  // namespace

void FuelBarView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("FuelAnimation", FuelAnimation);
  f("RefuelTime", RefuelTime);
  f("TimeToDisappear", TimeToDisappear);
  f("ForceHide", ForceHide);
}

void FuelBarView::OnBegin() {
  StartRoutine(Run());
}

float FuelBarView::FuelFraction(const Lander& lander) {
  // The negated test also turns a NaN tank size into 0.
  if (!(lander.MaxFuel > 0.0f)) return 0.0f;
  return std::clamp(lander.Fuel / lander.MaxFuel, 0.0f, 1.0f);
}

bool FuelBarView::HideFuel() const {
  if (ForceHide) return true;
  if (const Lander* lander = CurrentLander(); lander && lander->InfiniteFuel) return true;
  return SaveGame::Instance().LanderPlatform() == 1;
}

void FuelBarView::SetFuel(float fraction) {
  // Stored before the checks, so the fraction is remembered even when there is no clip to draw it.
  lastFuel_ = fraction;
  quor::Animation* animation = FuelAnimation.Get();
  if (!animation || animation->Clips.empty() || !animation->Clips.front()) return;
  // A quarter tank on a 2 second clip samples 0.75 * 2 = 1.5 seconds.
  animation->SampleFirst((1.0f - fraction) * animation->Clips.front()->Length);
}

void FuelBarView::ShowAnimated() {
  GuiView::ShowAnimated();
  SaveGame& save = SaveGame::Instance();
  // Either condition alone brings the counters in; HideAnimated has no such test and hides both
  // regardless.
  if (save.SupplyBoxCount() <= 0 && save.LanderPlatform() <= GameVars::SupplyBoxStartPlatform + 1) return;
  if (GuiViews* views = Gui::Views()) {
    if (CreditCounterView* coins = views->CreditCounter.Get()) coins->ShowAnimated();
    if (ComboCounterView* combo = views->ComboCounter.Get()) combo->ShowAnimated();
  }
}

void FuelBarView::HideAnimated() {
  GuiView::HideAnimated();
  if (GuiViews* views = Gui::Views()) {
    if (CreditCounterView* coins = views->CreditCounter.Get()) coins->HideAnimated();
    if (ComboCounterView* combo = views->ComboCounter.Get()) combo->HideAnimated();
  }
}

bool FuelBarView::FuelHintVisible() const {
  GuiViews* views = Gui::Views();
  GuiView* hint = views ? views->TutorialFuelBar.Get() : nullptr;
  return hint && hint->Visible;
}

quor::Routine FuelBarView::Run() {
  while (!Game::HasInstance() || !Game::Instance().Ready) co_await quor::NextFrame();
  // Track and Leave test HideFuel in opposite ways, so when one returns at once the other reaches
  // a frame wait and the loop cannot spin.
  for (;;) {
    co_await Track();
    co_await Leave();
  }
}

quor::Routine FuelBarView::Track() {
  while (!HideFuel()) {
    Lander* lander = CurrentLander();
    if (!lander) {
      co_await quor::NextFrame();
      continue;
    }
    SetFuel(FuelFraction(*lander));
    if (!Visible) {
      ShowAnimated();
      while (IsPlaying()) co_await quor::NextFrame();
    }
    // Fetched again because the lander may have changed during the frames the intro took.
    lander = CurrentLander();
    if (lander && lander->Fuel == 0.0f) {
      SaveGame& save = SaveGame::Instance();
      if (save.LanderPlatform() == 2 && save.Loop() == 0) FuelHint.Raise();
      Play("NoFuelIntro");
      while (IsPlaying()) co_await quor::NextFrame();
      Play("NoFuelLoop");
      for (;;) {
        lander = CurrentLander();
        if (OnPlatform() || !lander || lander->Fuel != 0.0f || ForceHide) break;
        co_await quor::NextFrame();
      }
      StopCurrentSequence();
    }
    if (HideFuel()) break;
    co_await quor::NextFrame();
  }
}

quor::Routine FuelBarView::Leave() {
  if (!HideFuel()) co_return;
  // A forced hide skips the visible refill, and a full bar has nothing to refill.
  if (!ForceHide && lastFuel_ != 1.0f) {
    const float start = lastFuel_;
    const double began = Now();
    for (;;) {
      const float elapsed = static_cast<float>(Now() - began);
      // A RefuelTime of 0 fails this test at once, before the division below.
      if (!(elapsed < RefuelTime)) break;
      // Halfway through, the ease gives 0.5, so a bar that stood at 0.2 is drawn at 0.6.
      SetFuel(quor::Mathf::Lerp(start, 1.0f, Tween::CubicEaseInOut(elapsed / RefuelTime, 0.0f, 1.0f, 1.0f)));
      co_await quor::NextFrame();
    }
    // The loop stops short of the end, so the full value is set explicitly.
    SetFuel(1.0f);
  }
  const double refilled = Now();
  while (!ForceHide && OnPlatform() && Now() - refilled < TimeToDisappear) co_await quor::NextFrame();
  while (HideFuel()) {
    // Tested every frame, so the bar waits for the fuel hint to close; the Hiding test keeps a
    // running hide from being restarted.
    if (Visible && !Hiding && !FuelHintVisible()) HideAnimated();
    co_await quor::NextFrame();
  }
}
