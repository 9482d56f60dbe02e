#pragma once

#include <string>

#include "platform/anim/SequenceEvent.h"
#include "platform/scene/Ref.h"

namespace quor {
class TextMesh;
}

// Types its owner's text out over the event's length, a rich-text tag whole or not at all,
// with the GUI's typing loop playing meanwhile.
class TypeTextEvent : public quor::SequenceEvent {
 public:
  std::string initialText;
  quor::Ref<quor::TextMesh> textComponent;

  void OnInitialize() override;
  void OnTrigger() override;
  void OnUpdate(float sinceTrigger) override;
  void OnStop() override;
  void OnFinish() override;
  void OnPause() override;

  // How many characters of text show after `shown` of them were typed: cut back to the
  // start of a tag the count would end inside.
  static size_t TypedLength(const std::string& text, size_t shown);
  // The count typed after `elapsed` of `duration`: halves round to even.
  static size_t CountAt(float elapsed, float duration, size_t length);

 private:
  void Take();
  void ShowAll();
  static void StopLoop();
};
