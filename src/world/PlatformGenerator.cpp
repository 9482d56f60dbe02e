/*
 * Supplies the platform prefab by handing LookTemplate the look's member and the game's default.
 */
#include "world/PlatformGenerator.h"

#include "core/Game.h"
#include "platform/scene/ComponentRegistry.h"
#include "world/WorldCustomizer.h"

QUOR_COMPONENT(PlatformGenerator);

quor::Object* PlatformGenerator::Prefab() const {
  return LookTemplate(&WorldCustomizer::Platform, &Game::DefaultPlatform);
}
