/*
 * Counts corner presses while the character selection is open and erases the save when enough come
 * in quick succession. OnFrame filters by view, press and place, then Press does the timing and
 * calls Reset.
 */
#include "core/ResetTrigger.h"

#include <optional>

#include "collection/CharacterSelectView.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiView.h"
#include "interface/GuiViews.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"

QUOR_COMPONENT(ResetTrigger);

namespace {

// Where the primary pointer went down in this frame: the mouse button, or a finger.
std::optional<glm::vec2> PointerDown() {
  const quor::InputSnapshot& input = quor::Input::Current();
  if (input.MouseButtonDown(0)) return input.MousePosition;
  // Touches marked as the mouse are skipped, since the button test above already answers for it.
  for (const quor::Touch& touch : input.Touches) {
    if (!touch.Mouse && touch.Phase == quor::TouchPhase::Began) return touch.Position;
  }
  return std::nullopt;
}

bool CharacterSelectionOpen() {
  GuiViews* views = Gui::Views();
  const GuiView* select = views ? views->CharacterSelect.Get() : nullptr;
  return select && select->Visible;
}

}  // namespace

// On a screen of 1080 by 1920 the corner is x below 108 and y above 1728.
bool ResetTrigger::InCorner(glm::vec2 pointer, int width, int height) {
  return pointer.x < static_cast<float>(width / 10) && pointer.y > static_cast<float>(height * 9 / 10);
}

void ResetTrigger::OnFrame() {
  if (!CharacterSelectionOpen()) return;
  const std::optional<glm::vec2> pointer = PointerDown();
  if (!pointer || !InCorner(*pointer, quor::Screen::Width(), quor::Screen::Height())) return;
  Press(quor::Time::Elapsed());
}

void ResetTrigger::Press(double now) {
  // After too long a gap the count restarts, and this press becomes number 1.
  if (now - lastClick_ > MaxGap) clickCount_ = 0;
  lastClick_ = now;
  // Tested for equality, so a run that goes on past the eleventh press does not reset again.
  if (++clickCount_ == Presses) Reset();
}

void ResetTrigger::Reset() {
  quor::Log::Info("Erasing everything stored and starting again");
  SaveGame::ClearSaveGame();
  if (Gui* gui = Gui::Instance()) gui->HideAll();
  // The first scene alone: the game starts over as if just opened.
  quor::SceneManager::Get().LoadSingle("Splash");
}
