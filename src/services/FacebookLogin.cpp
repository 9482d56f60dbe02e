/*
 * Runs the sign-in from tap to ranking as one routine on the game, so it does not depend on the
 * view that started it.
 */
#include "services/FacebookLogin.h"

#include "core/Game.h"
#include "interface/Gui.h"
#include "interface/GuiView.h"
#include "interface/GuiViews.h"
#include "interface/StoreProcessingView.h"
#include "services/Facebook.h"
#include "services/FriendsRankingView.h"
#include "services/PositionServer.h"

namespace {

// Looked up anew for showing and for hiding, because many frames may pass between the two.
GuiView* BusyOverlay() {
  GuiViews* views = Gui::Views();
  return views ? static_cast<GuiView*>(views->StoreProcessing.Get()) : nullptr;
}

bool ServerBusy() {
  if (!PositionServer::HasInstance()) return false;
  const PositionServer& server = PositionServer::Instance();
  return server.Registering || server.UpdatingFriends;
}

}  // namespace

quor::Routine FacebookLogin::Run(std::shared_ptr<bool> running) {
  if (*running) co_return;
  *running = true;
  if (GuiView* busy = BusyOverlay()) busy->ShowAnimated();
  // LoginCoroutine returns after BasicData has started the registration, so the server's busy
  // flags are polled only after it.
  if (Tarvik::Facebook::HasInstance()) co_await Tarvik::Facebook::Instance().LoginCoroutine();
  while (ServerBusy()) co_await quor::NextFrame();
  if (GuiView* busy = BusyOverlay()) busy->HideAnimated();
  *running = false;
  if (FriendsRankingView* ranking = FriendsRankingView::Find()) ranking->ShowAnimated();
}

// Run takes its own copy of the pointer, which keeps the flag alive until the routine ends.
void FacebookLogin::Start(const std::shared_ptr<bool>& running) {
  if (Game::HasInstance()) Game::Instance().StartRoutine(Run(running));
}
