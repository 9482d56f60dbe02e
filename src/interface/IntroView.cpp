/*
 * Writes the hint once at the start and the title anew at each showing, then runs a routine that
 * checks the game every frame. That routine starts the hint when its time has come and hides the
 * view when its loop ends.
 */
#include "interface/IntroView.h"

#include <string>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/ScriptLocalization.h"
#include "interface/TextSource.h"
#include "platform/app/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

QUOR_COMPONENT(IntroView);

namespace {

constexpr std::string_view TapIcon = "<sprite=0>";

std::string WithoutIcon(std::string text) {
  for (size_t at = text.find(TapIcon); at != std::string::npos; at = text.find(TapIcon)) text.erase(at, TapIcon.size());
  // The icon stood before a blank; a centred hint should not keep it.
  const size_t first = text.find_first_not_of(' ');
  // With "<sprite=0> Tap" the erase leaves " Tap": first is 1, last is 3, and three characters
  // remain. A text of blanks alone has no first and becomes empty.
  const size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

bool LanderOnPlatform() { return Game::HasInstance() && Game::Instance().OnPlatform; }

}  // namespace

void IntroView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("WaitForTap", WaitForTap);
  f("Title", Title);
  f("Tap", Tap);
}

void IntroView::OnBegin() {
  if (TextSource* tap = Tap.Get()) tap->SetText(Gui::TV() ? ScriptLocalization::Click() : WithoutIcon(ScriptLocalization::Tap()));
}

std::string IntroView::TitleFor(int loop, const std::string& word) {
  std::string title = word;
  // Loop 2 gives "Quor:Quor:Quor", loop 0 the bare word.
  for (int i = 0; i < loop; ++i) title += ":" + word;
  return title;
}

void IntroView::ShowAnimated() {
  if (TextSource* title = Title.Get()) title->SetText(TitleFor(SaveGame::Instance().Loop(), ScriptLocalization::Quor()));
  GuiView::ShowAnimated();
  // An earlier showing's routine would otherwise keep running beside the new one.
  StopRoutine(tapRoutine_);
  tapRoutine_ = StartRoutine(TapRoutine());
}

quor::Routine IntroView::TapRoutine() {
  const double shown = quor::Time::Elapsed();
  while (LanderOnPlatform() && Visible && !Hiding) {
    const bool waited = quor::Time::Elapsed() - shown > WaitForTap;
    if (waited && SaveGame::Instance().Loop() == 0 && !IsPlayingSequence("Tap")) Play("Tap");
    co_await quor::NextFrame();
  }
  HideAnimated();
}
