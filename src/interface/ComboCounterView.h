#pragma once

#include <cstdint>

#include "interface/GuiView.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace quor {
class Animation;
}
class GuiButton;
class TextSource;

// The combo counter: the combo in "N" and a bar of the way from the last combo target to
// the next (its clip's first frame full, its last empty). A combo lost from 2 or more
// counts down, 0.05 s a step and at most a second; the game core plays "Count",
// "HighScoreCount" and "AchievementCount" on it.
class ComboCounterView : public GuiView {
 public:
  static constexpr float SecondsPerStep = 0.05f;
  static constexpr float MaxCountSeconds = 1.0f;

  quor::Ref<GuiButton> Button;
  quor::Ref<TextSource> ComboText;
  quor::Ref<quor::Animation> CountBar;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;

  int32_t LastCombo() const { return lastCombo_; }
  bool Animating() const { return animating_; }
  // How far combo c has come from the last target toward the next, in 0..1 (0 when the
  // two targets are equal).
  static float Progress(int32_t c, int32_t targetStart, int32_t target);
  static float CountDownSeconds(int32_t from, int32_t to);
  // The number shown `elapsed` seconds into a count-down of `length` seconds.
  static int32_t CountDownValue(int32_t from, int32_t to, float elapsed, float length);
  void UpdateBar(int32_t c);

 private:
  void Write(int32_t value);
  quor::Routine CountDown(int32_t from);

  int32_t lastCombo_ = -1;
  bool animating_ = false;
};
