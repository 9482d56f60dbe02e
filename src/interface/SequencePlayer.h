#pragma once

#include "core/BaseComponent.h"
#include "platform/scene/Ref.h"

namespace quor {
class Sequence;
}

// Replays a sequence at random intervals between MinTime and MaxTime seconds of game time.
class SequencePlayer : public BaseComponent {
 public:
  quor::Ref<quor::Sequence> Sequence;
  float MinTime = 1.0f;
  float MaxTime = 10.0f;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;

 private:
  void DrawNextTime();
  float nextTime_ = 0.0f;
};
