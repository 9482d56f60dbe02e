#pragma once

#include <cstdint>

#include "interface/GuiView.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

class GuiButton;
class TextSource;

// The coin counter: shows the balance in "C", counts up over half a second after a gain
// (reading the balance anew every frame, so a second gain moves both ends of the count),
// and pulses "TapLoop" while a ticket is available. Pressed on a platform with a ticket
// available, it opens the launch menu.
class CreditCounterView : public GuiView {
 public:
  static constexpr float CountSeconds = 0.5f;

  quor::Ref<TextSource> CreditText;
  quor::Ref<GuiButton> Button;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;

  // `amount` coins were just added to the balance (0: only the count sequence plays).
  void Count(int32_t amount);
  int32_t LastCredits() const { return lastCredits_; }
  bool Animating() const { return animating_; }
  // The number shown `elapsed` seconds into a count-up of `amount` ending at `coins`.
  static int32_t CountValue(int32_t coins, int32_t amount, float elapsed);

 private:
  void Write(int32_t value);
  quor::Routine CountUp(int32_t amount);

  int32_t lastCredits_ = -1;
  bool animating_ = false;
  int counting_ = 0;
};
