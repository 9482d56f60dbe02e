/*
 * Types a text out over the event's duration while a typing sound loops. Take remembers the full
 * text, OnUpdate writes a growing part of it back to the mesh, and stopping or finishing restores
 * the whole.
 */
#include "interface/TypeTextEvent.h"

#include <algorithm>
#include <cmath>

#include "interface/Gui.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Object.h"
#include "platform/text/TextMesh.h"

QUOR_SEQUENCE_EVENT(TypeTextEvent);

void TypeTextEvent::Take() {
  textComponent = Owner() ? Owner()->GetComponent<quor::TextMesh>() : nullptr;
  if (textComponent) initialText = textComponent->GetText();
}

void TypeTextEvent::OnInitialize() {
  SequenceEvent::OnInitialize();
  Take();
}

void TypeTextEvent::OnTrigger() {
  SequenceEvent::OnTrigger();
  // Read again, as the text may have changed since the event was initialized.
  Take();
}

size_t TypeTextEvent::CountAt(float elapsed, float duration, size_t length) {
  // Shows everything at once and keeps the division below from a zero duration.
  if (duration <= 0.0f) return length;
  const double n = std::nearbyint(static_cast<double>(elapsed) / duration * static_cast<double>(length));
  return static_cast<size_t>(std::clamp(n, 0.0, static_cast<double>(length)));
}

// Moves a cut inside a tag back to before it: of "a<b>c", 3 shown gives 1, while 4 keeps the
// complete tag.
size_t TypeTextEvent::TypedLength(const std::string& text, size_t shown) {
  shown = std::min(shown, text.size());
  for (size_t i = shown; i-- > 0;) {
    if (text[i] == '>') break;
    if (text[i] == '<') return i;
  }
  return shown;
}

void TypeTextEvent::OnUpdate(float sinceTrigger) {
  SequenceEvent::OnUpdate(sinceTrigger);
  if (!textComponent) return;
  // Also brings the sound back after a pause.
  if (Gui* gui = Gui::Instance(); gui && gui->TextLoop && !gui->TextLoop->IsPlaying()) gui->TextLoop->Play();
  // Counted in characters, never cutting one apart.
  size_t n = CountAt(sinceTrigger, Duration(), initialText.size());
  while (n > 0 && n < initialText.size() && (static_cast<unsigned char>(initialText[n]) & 0xC0) == 0x80) --n;
  textComponent->SetText(initialText.substr(0, TypedLength(initialText, n)));
}

void TypeTextEvent::ShowAll() {
  if (textComponent) textComponent->SetText(initialText);
}

void TypeTextEvent::StopLoop() {
  if (Gui* gui = Gui::Instance(); gui && gui->TextLoop) gui->TextLoop->Stop();
}

void TypeTextEvent::OnStop() {
  SequenceEvent::OnStop();
  // The mesh must hold the full text again, since the next trigger reads it from there.
  ShowAll();
  StopLoop();
}

void TypeTextEvent::OnFinish() {
  SequenceEvent::OnFinish();
  ShowAll();
  StopLoop();
}

void TypeTextEvent::OnPause() {
  SequenceEvent::OnPause();
  // Only the sound stops; the text stays typed as far as it was.
  StopLoop();
}
