#pragma once

#include <cstdint>
#include <string>

#include "collection/TryCharacterBase.h"
#include "platform/app/DateTime.h"
#include "platform/scene/Ref.h"

class TextSource;
namespace quor {
class Animation;
}

// The trial's countdown: 30 s of flight from the take-off, on the wall clock; then, at the
// next rest on a platform, the character flown before comes back.
class TryCharacterBannerView : public TryCharacterBase {
 public:
  quor::Ref<TextSource> TextTimer;
  quor::Ref<quor::Animation> Timer;
  int32_t lastTimeSpan = -1;

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void ShowAnimated() override;

  void UpdateTimer(quor::TimeSpan timeSpan);
  // The whole seconds left, rounded up, as minutes and seconds: "00:30".
  static std::string Format(quor::TimeSpan timeSpan);
  bool Counting() const { return countdown_.IsRunning(); }

 private:
  quor::Routine Countdown();
};
