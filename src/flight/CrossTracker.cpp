/*
 * Moves a tiled pattern along with the lander in whole tiles, so that the jumps do not show, and
 * adds a slow drift on top. Each physics step passes the lander's position to Track, which keeps
 * the drift between calls.
 */
#include "flight/CrossTracker.h"

#include <cmath>

#include "core/Game.h"
#include "flight/Lander.h"
#include "platform/app/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(CrossTracker);

void CrossTracker::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("LowLeft", LowLeft);
  f("UpRight", UpRight);
  f("RepeatSize", RepeatSize);
  f("Offset", Offset);
  f("Velocity", Velocity);
}

void CrossTracker::OnPhysicsStep() {
  if (!Game::HasInstance() || !Game::Instance().CurrentLander) return;
  const glm::vec3 p = Game::Instance().CurrentLander->GetTransform().Position();
  GetTransform().SetPosition(Track(p, quor::Time::FixedDeltaTime()));
}

// Advances the stored drift, so a second call in the same step would make the pattern drift twice
// as fast.
glm::vec3 CrossTracker::Track(const glm::vec3& landerPosition, float dt) {
  if (LowLeft && UpRight) {
    const glm::vec3 a = LowLeft->GetTransform().Position(), b = UpRight->GetTransform().Position();
    RepeatSize = {b.x - a.x, b.y - a.y};
  }
  // Markers on top of each other make no tile: the pattern stays where it is.
  if (RepeatSize.x == 0.0f || RepeatSize.y == 0.0f) return GetTransform().Position();
  gravityOffset_ += Velocity * dt;
  // Wraps to within half a tile either side of zero: with a tile of 4, a drift of 2.1 becomes
  // -1.9, one whole tile away and so the same picture.
  gravityOffset_.x = std::remainder(gravityOffset_.x, RepeatSize.x);
  gravityOffset_.y = std::remainder(gravityOffset_.y, RepeatSize.y);
  const glm::vec3 p = landerPosition + Offset;
  // floor rounds down on both sides of zero: with a tile of 4, 9.5 snaps to 8 and -1 to -4.
  return glm::vec3(std::floor(p.x / RepeatSize.x) * RepeatSize.x, std::floor(p.y / RepeatSize.y) * RepeatSize.y, p.z) +
         gravityOffset_;
}
