#include "world/FloatGenerator.h"

#include "core/Game.h"
#include "core/SaveGame.h"
#include "platform/scene/ComponentRegistry.h"
#include "world/WorldCustomizer.h"

QUOR_COMPONENT(FloatGenerator);

quor::Object* FloatGenerator::Prefab() const {
  if (Game::HasInstance()) {
    if (const WorldCustomizer* look = Game::Instance().CurrentCustomizer(); look && look->Float) return look->Float.Get();
  }
  return DefaultTemplate("DefaultFloat");
}

bool FloatGenerator::ShouldPlaceInstance() { return SaveGame::Instance().CurrentCharacter() != "Falcon9"; }
