/*
 * Keeps the table of event types that Create looks up by name, and gives events their base fields
 * and their length in seconds.
 */
#include "platform/anim/SequenceEvent.h"

#include <map>

#include "platform/anim/Sequence.h"
#include "platform/scene/Fields.h"

namespace quor {
namespace {

using Factories = std::map<std::string, std::function<std::unique_ptr<SequenceEvent>()>, std::less<>>;

// A table of types, filled before main; it holds no state of a run.
Factories& Registry() {
  // Built on first use, because Register is called from static initialisers in other files, which
  // run in no fixed order.
  static Factories factories;
  return factories;
}

}  // namespace

void SequenceEvent::Fields(FieldVisitor& f) {
  f("Start", Start);
  f("Length", Length);
}

float SequenceEvent::Duration() const {
  // Falls back to 60 without a sequence or with a rate of 0 or less; a Length of 30 then lasts 0.5
  // s.
  const int rate = sequence_ && sequence_->FrameRate > 0 ? sequence_->FrameRate : 60;
  return static_cast<float>(Length) / static_cast<float>(rate);
}

std::unique_ptr<SequenceEvent> SequenceEvent::Create(std::string_view type) {
  auto it = Registry().find(type);
  return it == Registry().end() ? nullptr : it->second();
}

bool SequenceEvent::Register(std::string type, std::function<std::unique_ptr<SequenceEvent>()> factory) {
  // A second registration under one name replaces the first.
  Registry()[std::move(type)] = std::move(factory);
  return true;
}

}  // namespace quor
