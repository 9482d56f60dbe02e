/*
 * Draws a random moment and, on the first frame past it, draws the next one and plays the
 * sequence.
 */
#include "interface/SequencePlayer.h"

#include "platform/anim/Sequence.h"
#include "platform/app/Random.h"
#include "platform/app/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(SequencePlayer);

void SequencePlayer::Fields(quor::FieldVisitor& f) {
  BaseComponent::Fields(f);
  f("Sequence", Sequence);
  f("MinTime", MinTime);
  f("MaxTime", MaxTime);
}

void SequencePlayer::OnBegin() {
  if (!Sequence) Sequence.Reset(GetComponent<quor::Sequence>());
  DrawNextTime();
}

void SequencePlayer::DrawNextTime() {
  // Counted from the start of a play: with the default range, a draw at 20 seconds gives a moment
  // between 21 and 30.
  nextTime_ = static_cast<float>(quor::Time::Elapsed()) + quor::Random::Range(MinTime, MaxTime);
}

void SequencePlayer::OnFrame() {
  if (static_cast<float>(quor::Time::Elapsed()) <= nextTime_) return;
  DrawNextTime();
  if (quor::Sequence* sequence = Sequence.Get()) sequence->Play();
}
