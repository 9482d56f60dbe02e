#include "world/PlatformGenerator.h"

#include "core/Game.h"
#include "platform/scene/ComponentRegistry.h"
#include "world/WorldCustomizer.h"

QUOR_COMPONENT(PlatformGenerator);

quor::Object* PlatformGenerator::Prefab() const {
  if (Game::HasInstance()) {
    if (const WorldCustomizer* look = Game::Instance().CurrentCustomizer(); look && look->Platform) return look->Platform.Get();
  }
  return DefaultTemplate("DefaultPlatform");
}
