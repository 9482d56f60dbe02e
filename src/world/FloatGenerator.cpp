/*
 * Chooses the floating object's template, look before default, and refuses every placement while
 * one particular character is selected.
 */
#include "world/FloatGenerator.h"

#include "core/Game.h"
#include "core/SaveGame.h"
#include "platform/scene/ComponentRegistry.h"
#include "world/WorldCustomizer.h"

QUOR_COMPONENT(FloatGenerator);

quor::Object* FloatGenerator::Prefab() const {
  return LookTemplate(&WorldCustomizer::Float, &Game::DefaultFloat);
}

bool FloatGenerator::ShouldPlaceInstance() { return SaveGame::Instance().CurrentCharacter() != "Falcon9"; }
