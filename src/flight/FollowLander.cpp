/*
 * Copies the current lander's position to this object every frame, and leaves it in place while
 * the game is not ready or has no lander.
 */
#include "flight/FollowLander.h"

#include "core/Game.h"
#include "flight/Lander.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"

QUOR_COMPONENT(FollowLander);

void FollowLander::OnFrame() {
  if (!Game::HasInstance() || !Game::Instance().Ready || !Game::Instance().CurrentLander) return;
  GetTransform().SetPosition(Game::Instance().CurrentLander->GetTransform().Position());
}
