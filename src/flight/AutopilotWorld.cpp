/*
 * Answers the autopilots' questions about the running game from its singletons, read afresh at
 * each call and not cached here. The game and the world generator are tested for existence first,
 * so a query made without them comes back null or zero instead of failing. Zero also stands for a
 * missing platform, and a caller cannot tell it from a real position at the origin.
 */
#include "flight/AutopilotWorld.h"

#include "core/Game.h"
#include "core/GameVars.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Object.h"
#include "world/PrePositionsGenerator.h"
#include "world/WorldGenerator.h"

namespace {

const PrePositionsGenerator* PlatformGenerator() {
  return WorldGenerator::HasInstance() ? WorldGenerator::Instance().PlatformGenerator.Get() : nullptr;
}

}  // namespace

Lander* AutopilotWorld::LiveLander() {
  if (!Game::HasInstance()) return nullptr;
  Lander* lander = Game::Instance().CurrentLander.Get();
  return lander && !lander->IsDead ? lander : nullptr;
}

glm::vec3 AutopilotWorld::PlatformTopOffset() {
  const PrePositionsGenerator* generator = PlatformGenerator();
  const quor::Object* prefab = generator ? generator->Prefab() : nullptr;
  if (!prefab) return glm::vec3(0.0f);
  const auto* collider = prefab->GetComponentInChildren<quor::Collider>(true);
  if (!collider) return glm::vec3(0.0f);
  const quor::Bounds bounds = collider->GetBounds();
  // With a collider centred at y 2, a half-height of 0.5 and the template at y 1, the offset is
  // 1.5 up.
  return bounds.Center + glm::vec3(0.0f, bounds.Extents.y, 0.0f) - prefab->GetTransform().Position();
}

glm::vec3 AutopilotWorld::PlatformPosition(int n) {
  const PrePositionsGenerator* generator = PlatformGenerator();
  return generator ? generator->GetInstancePosition(n) : glm::vec3(0.0f);
}

glm::vec3 AutopilotWorld::NextPlatformPosition(int n) {
  const PrePositionsGenerator* generator = PlatformGenerator();
  if (!generator || n < generator->Count()) return PlatformPosition(n + 1);
  // Were the loop 1000 long and platform 1 at x 10, a lander at 900 would get 1010 and one at 20
  // would get 10.
  glm::vec3 first = PlatformPosition(1);
  const Lander* lander = Game::HasInstance() ? Game::Instance().CurrentLander.Get() : nullptr;
  constexpr float loop = static_cast<float>(GameVars::LoopEnd - GameVars::LoopStart);
  // Until the lander passes the loop's end, platform 1 of the next loop lies a loop ahead.
  if (lander && lander->GetTransform().Position().x - first.x > loop * 0.5f) first.x += loop;
  return first;
}

int AutopilotWorld::LanderPlatform() { return SaveGame::Instance().LanderPlatform(); }
