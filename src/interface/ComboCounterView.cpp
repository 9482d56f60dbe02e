/*
 * Compares the saved combo with the last one shown on each frame, and writes the number and the
 * bar when they differ. A fall to 0 from 2 or more starts a routine that writes the values in
 * between over several frames. Both paths go through Write and share lastCombo_, while animating_
 * holds the frame step back until the routine ends.
 */
#include "interface/ComboCounterView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/SaveGame.h"
#include "interface/GuiButton.h"
#include "interface/TextSource.h"
#include "platform/anim/Animation.h"
#include "platform/app/Time.h"
#include "platform/math/Mathf.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "services/GooglePlayManager.h"
#include "services/Leaderboard.h"

QUOR_COMPONENT(ComboCounterView);

void ComboCounterView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("Button", Button);
  f("ComboText", ComboText);
  f("CountBar", CountBar);
}

void ComboCounterView::OnBegin() {
  // The combo leaderboard, for a player signed in to the games account.
  if (GuiButton* button = Button.Get()) {
    button->Click = [] {
      if (GooglePlayManager::HasInstance() && GooglePlayManager::Instance().LoggedIn()) Leaderboard::ShowLeaderboard();
    };
  }
}

float ComboCounterView::Progress(int32_t c, int32_t targetStart, int32_t target) {
  // Equal targets would divide by zero. Otherwise a combo of 12 between targets 10 and 20 gives
  // 0.2.
  if (target == targetStart) return 0.0f;
  return quor::Mathf::Clamp01(static_cast<float>(c - targetStart) / static_cast<float>(target - targetStart));
}

float ComboCounterView::CountDownSeconds(int32_t from, int32_t to) {
  // A fall from 5 to 0 takes 0.25 s; from 20 steps on, the cap of one second holds.
  return std::min(MaxCountSeconds, static_cast<float>(std::abs(from - to)) * SecondsPerStep);
}

int32_t ComboCounterView::CountDownValue(int32_t from, int32_t to, float elapsed, float length) {
  // A count-down without length is already at its end. From 10 to 0 over 0.5 s, the value after
  // 0.25 s is 5.
  const float t = length > 0.0f ? elapsed / length : 1.0f;
  return static_cast<int32_t>(std::nearbyint(quor::Mathf::Lerp(static_cast<float>(from), static_cast<float>(to), t)));
}

void ComboCounterView::UpdateBar(int32_t c) {
  quor::Animation* bar = CountBar.Get();
  if (!bar || bar->Clips.empty() || !bar->Clips.front()) return;
  SaveGame& save = SaveGame::Instance();
  const float progress = Progress(c, save.TargetStartCombo(), save.TargetCombo());
  // The clip runs from full to empty, so progress is turned round: 0.2 samples it at 0.8 of its
  // length.
  bar->SampleFirst((1.0f - progress) * bar->Clips.front()->Length);
}

void ComboCounterView::Write(int32_t value) {
  lastCombo_ = value;
  if (TextSource* text = ComboText.Get()) text->SetInteger("N", value);
  UpdateBar(value);
}

void ComboCounterView::OnFrame() {
  GuiView::OnFrame();
  const int32_t combo = SaveGame::Instance().Combo();
  if (combo == lastCombo_ || animating_) return;
  // A loss from 1 has no values in between and is written directly, as is the first value after
  // the starting -1.
  if (combo == 0 && lastCombo_ > 1) {
    StartRoutine(CountDown(lastCombo_));
    return;
  }
  // A larger count sequence already playing is not cut off by the plain one.
  const bool big = IsPlayingSequence("BigCount") || IsPlayingSequence("HighScoreCount");
  if (!big && HasSequence("Count")) Play("Count");
  Write(combo);
}

quor::Routine ComboCounterView::CountDown(int32_t from) {
  animating_ = true;
  const double began = quor::Time::Elapsed();
  const float length = CountDownSeconds(from, SaveGame::Instance().Combo());
  for (;;) {
    const float elapsed = static_cast<float>(quor::Time::Elapsed() - began);
    if (!(elapsed < length)) break;
    // The length is fixed at the start but the goal is read afresh, so a combo gained meanwhile
    // bends the count toward the new value.
    const int32_t value = CountDownValue(from, SaveGame::Instance().Combo(), elapsed, length);
    if (value != lastCombo_) Write(value);
    co_await quor::NextFrame();
  }
  // The loop ends before the fraction reaches 1, so the exact combo is written here.
  Write(SaveGame::Instance().Combo());
  if (HasSequence("Count")) Play("Count");
  animating_ = false;
}
