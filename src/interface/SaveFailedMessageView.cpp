/*
 * Checks every frame until the game is ready and the preferences report a problem, then shows the
 * message. The flag that ends the checks sits in the run state and not in the view.
 */
#include "interface/SaveFailedMessageView.h"

#include "core/Game.h"
#include "interface/GuiButton.h"
#include "platform/app/RunState.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/storage/Preferences.h"

QUOR_COMPONENT(SaveFailedMessageView);

namespace {

// Lasts the run, so a reloaded interface does not tell it again.
struct Telling {
  bool told = false;
};

}  // namespace

void SaveFailedMessageView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("DismissButton", DismissButton);
}

void SaveFailedMessageView::OnBegin() {
  if (GuiButton* dismiss = DismissButton.Get()) dismiss->Click = [this] { HideAnimated(); };
}

bool SaveFailedMessageView::Told() { return quor::RunState::Get<Telling>().told; }

void SaveFailedMessageView::OnFrame() {
  GuiView::OnFrame();
  Telling& telling = quor::RunState::Get<Telling>();
  if (telling.told || !Game::HasInstance() || !Game::Instance().Ready) return;
  // No problem yet leaves the flag unset, so one that turns up later is still told.
  if (quor::Preferences::Problem().empty()) return;
  telling.told = true;
  ShowAnimated();
}
