/*
 * Asks the player whether to take a newer save or keep the local one. ShowNewerSave shows the view
 * and limits touch to it; both answers hide it and lift that limit. Load switches to the newer
 * save and resets the character and camera to match, while Cancel forces a save of the local game
 * and clears ThereIsANewerSave.
 */
#include "services/NewerSave.h"

#include "core/Game.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "platform/app/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "services/GooglePlayManager.h"
#include "services/ViewRegistry.h"

QUOR_COMPONENT(NewerSave);

NewerSave* NewerSave::Find() {
  GuiViews* views = Gui::Views();
  // Without the views there is no slot to pass, so a null pointer goes in its place.
  return RegisteredView<NewerSave>(views, views ? &views->NewerSavedDataMessage : nullptr);
}

void NewerSave::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("Load", Load);
  f("Cancel", Cancel);
}

void NewerSave::OnWake() {
  GuiView::OnWake();
  if (GuiViews* views = Gui::Views()) Register(*views, views->NewerSavedDataMessage, *this);
}

void NewerSave::OnBegin() {
  if (GuiButton* b = Load.Get()) b->Click = [this] { LoadClick(); };
  if (GuiButton* b = Cancel.Get()) b->Click = [this] { CancelClick(); };
}

void NewerSave::ShowNewerSave() {
  ShowAnimated();
  if (Gui* gui = Gui::Instance()) gui->SetOnlyTouchView(this);
}

void NewerSave::LoadClick() { StartRoutine(LoadRoutine()); }

quor::Routine NewerSave::LoadRoutine() {
  if (Gui* gui = Gui::Instance()) gui->SetOnlyTouchView(nullptr);
  HideAnimated();
  // The newer save is loaded before the reset, so the character read inside the callback below is
  // the one it names.
  SaveGame::Instance().LoadNewerSave();
  if (!Game::HasInstance()) co_return;
  Game& game = Game::Instance();
  co_await game.ResetCharacterAndCamera([&game] { return game.LoadCharacterCoroutine(SaveGame::Instance().CurrentCharacter()); });
}

void NewerSave::CancelClick() {
  HideAnimated();
  // The forced save replaces the cloud copy only when the account can take it now; else
  // the local save is stored all the same and the cloud copy is offered again next time.
  const bool cloud = GooglePlayManager::HasInstance() && GooglePlayManager::Instance().saveEnabled &&
                     GooglePlayManager::Instance().state == GooglePlayManager::PlayManagerState::LoggedIn;
  // The cloud check above must come before this call: a save that reaches the manager moves its
  // state from LoggedIn to Opening, and a later check would wrongly report that the account could
  // not take it.
  SaveGame::Instance().Save(true);
  if (!cloud) {
    quor::Log::Warning("The local save is kept, but the games account cannot take it now; the cloud copy stays and is offered again");
  }
  if (Gui* gui = Gui::Instance()) gui->SetOnlyTouchView(nullptr);
  SaveGame::Instance().ThereIsANewerSave = false;
}
