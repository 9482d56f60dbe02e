/*
 * Decides where plants, small plants, cows and background objects may stand, and at what height.
 * Each generator turns an x into a position by casting down to the terrain with GroundProbe and
 * adding its Offset in StandAt; the plant, small plant and cow generators also test the
 * surroundings in CanPlaceInstance. Both steps probe anew, so neither relies on the other having
 * run. Plant clearances are kept in the generator and filled with defaults when empty.
 */
#include "world/PlantGenerator.h"

#include "core/Game.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"
#include "world/WorldCustomizer.h"

QUOR_COMPONENT(PlantGenerator);
QUOR_COMPONENT(SmallPlantGenerator);
QUOR_COMPONENT(CowGenerator);
QUOR_COMPONENT(BackgroundObjectGenerator);

namespace {

constexpr float ProbeHeight = 100.0f;

glm::vec3 StandAt(float x, const std::optional<quor::RaycastHit>& hit, const glm::vec3& offset) {
  // Without a hit the ground counts as height 0.
  return glm::vec3(x, hit ? hit->Point.y : 0.0f, 0.0f) + offset;
}

}  // namespace

std::optional<quor::RaycastHit> GroundProbe(float x, const glm::vec3& from) {
  quor::RaycastHit hit;
  // The ray starts 100 above from and is 100 long, so terrain lower than from.y is not found.
  const glm::vec3 origin = from + glm::vec3(x, ProbeHeight, 0.0f);
  if (!quor::Physics::Raycast(origin, {0, -1, 0}, hit, ProbeHeight, quor::Layers::Mask({"Terrain"}))) return std::nullopt;
  return hit;
}

// ---- Plants ---------------------------------------------------------------------------------------

std::vector<PlantGenerator::Clearance> PlantGenerator::MakeClearances() {
  const uint32_t both = quor::Layers::Mask({"Terrain", "Platform"});
  const uint32_t platform = quor::Layers::Mask({"Platform"});
  // Origins are relative to the ground point. The first three rays start 0.1 up, off the surface
  // itself; the fourth falls from 4 to 1 above ground, one unit to the side.
  return {
      {{0, 0.1f, 0}, {0.7f, 1, 0}, 5, both},    {{0, 0.1f, 0}, {-0.7f, 1, 0}, 5, both},
      {{0, 0.1f, 0}, {0, 1, 0}, 5, both},       {{1, 4, 0}, {0, -1, 0}, 3, platform},
      {{0, 2, 0}, {0, -1, 0}, 3, platform},     {{0, 3, 0}, {-1, -1, 0}, 5, platform},
      {{0, 4, 0}, {-0.5f, -1, 0}, 5, platform},
  };
}

void PlantGenerator::OnWake() {
  PrefabGenerator::OnWake();
  if (Clearances.empty()) Clearances = MakeClearances();
}

quor::Object* PlantGenerator::Prefab() const { return LookTemplate(&WorldCustomizer::Plant, &Game::DefaultPlant); }

glm::vec3 PlantGenerator::GetPositionAtX(float x) { return StandAt(x, GroundProbe(x, glm::vec3(0.0f)), Offset); }

bool PlantGenerator::CanPlaceInstance(float x) {
  if (Clearances.empty()) Clearances = MakeClearances();
  const auto ground = GroundProbe(x, glm::vec3(0.0f));
  // Terrain alone is not enough: the object hit must be tagged Floor.
  if (!ground || !ground->HitCollider || ground->HitCollider->GetObject().Tag() != "Floor") return false;
  for (const Clearance& c : Clearances) {
    quor::RaycastHit hit;
    if (quor::Physics::Raycast(ground->Point + c.Origin, glm::normalize(c.Direction), hit, c.Distance, c.LayerMask)) {
      return false;
    }
  }
  return true;
}

// ---- Small plants ---------------------------------------------------------------------------------

quor::Object* SmallPlantGenerator::Prefab() const {
  return LookTemplate(&WorldCustomizer::SmallPlant, &Game::DefaultSmallPlant);
}

glm::vec3 SmallPlantGenerator::GetPositionAtX(float x) { return StandAt(x, GroundProbe(x, Offset), Offset); }

bool SmallPlantGenerator::CanPlaceInstance(float x) {
  const auto ground = GroundProbe(x, Offset);
  if (!ground) return false;
  quor::RaycastHit hit;
  // Sweeps a sphere of radius 4 from the standing point 20 along +z; a Default or Platform
  // collider in the way refuses the place.
  return !quor::Physics::SphereCast(StandAt(x, ground, Offset), 4.0f, {0, 0, 1}, hit, 20.0f,
                                    quor::Layers::Mask({"Default", "Platform"}));
}

// ---- Cows -----------------------------------------------------------------------------------------

void CowGenerator::Fields(quor::FieldVisitor& f) {
  PrefabGenerator::Fields(f);
  f("Cow", Cow);
}

glm::vec3 CowGenerator::GetPositionAtX(float x) { return StandAt(x, GroundProbe(x, glm::vec3(0.0f)), Offset); }

bool CowGenerator::CanPlaceInstance(float x) {
  const auto ground = GroundProbe(x, glm::vec3(0.0f));
  if (!ground) return false;
  const glm::vec3 p = StandAt(x, ground, Offset);
  // The outer legs end up at x -1.02 and +1.35 from the cow, both 0.69 lower.
  const glm::vec3 left = p + 1.5f * glm::vec3(-0.68f, -0.46f, 0.0f);
  const glm::vec3 right = p + 1.5f * glm::vec3(0.9f, -0.46f, 0.0f);
  const uint32_t mask = quor::Layers::Mask({"Terrain", "Platform"});
  for (const glm::vec3& leg : {left, (left + right) * 0.5f, right}) {
    quor::RaycastHit hit;
    // Casting 9.8 down from 10 above leaves a tolerance: only ground or a platform reaching more
    // than 0.2 above a leg point refuses the cow.
    if (quor::Physics::Raycast(leg + glm::vec3(0, 10, 0), {0, -1, 0}, hit, 9.8f, mask)) return false;
  }
  return true;
}

// ---- Background objects ---------------------------------------------------------------------------

void BackgroundObjectGenerator::Fields(quor::FieldVisitor& f) {
  PrefabGenerator::Fields(f);
  f("ObjectPrefab", ObjectPrefab);
}

// Probes at the offset's own x and z, so the height is that of the ground where the object stands.
glm::vec3 BackgroundObjectGenerator::GetPositionAtX(float x) { return StandAt(x, GroundProbe(x, Offset), Offset); }
