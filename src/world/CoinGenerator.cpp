/*
 * Registers the coin generator and hands LookTemplate both coin sources, look first, default
 * second.
 */
#include "world/CoinGenerator.h"

#include "core/Game.h"
#include "platform/scene/ComponentRegistry.h"
#include "world/WorldCustomizer.h"

QUOR_COMPONENT(CoinGenerator);

quor::Object* CoinGenerator::Prefab() const {
  return LookTemplate(&WorldCustomizer::Coin, &Game::DefaultCoin);
}
