#include "world/CoinGenerator.h"

#include "core/Game.h"
#include "platform/scene/ComponentRegistry.h"
#include "world/WorldCustomizer.h"

QUOR_COMPONENT(CoinGenerator);

quor::Object* CoinGenerator::Prefab() const {
  if (Game::HasInstance()) {
    if (const WorldCustomizer* look = Game::Instance().CurrentCustomizer(); look && look->Coin) return look->Coin.Get();
  }
  return DefaultTemplate("DefaultCoin");
}
