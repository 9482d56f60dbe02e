/*
 * Puts a static interface in front of the one physics world of the running engine. The constructor
 * makes the world, publishes itself as current and loads the settings; from then on queries and
 * setters reach the world through Get(). Volume queries build a temporary Bullet shape, place it
 * and ask the world what it overlaps.
 */
#include "platform/physics/Physics.h"

#include <glm/gtx/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/app/Errors.h"
#include "platform/app/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/Content.h"

namespace quor {
namespace {

Physics* current = nullptr;

btTransform Placed(const glm::vec3& p, const glm::quat& q) { return btTransform(detail::ToBt(q), detail::ToBt(p)); }

}  // namespace

// Gives null when no engine runs, where Get() throws, so colliders and joints can be enabled,
// disabled or destroyed without one.
detail::PhysicsWorld* detail::RunningWorld() { return current ? current->world_.get() : nullptr; }

QUOR_ENGINE_MODULE(Physics, 20, [](const EngineConfig& config) { return std::make_unique<Physics>(config); });

RigidBody* RaycastHit::Body() const { return HitCollider ? HitCollider->AttachedRigidBody() : nullptr; }

Physics::Physics(const EngineConfig&) : world_(std::make_unique<detail::PhysicsWorld>()) {
  current = this;
  LoadSettings();
}

Physics::~Physics() {
  // Clears the pointer only if no later Physics has taken it over. This runs before world_ is
  // destroyed, so RunningWorld() no longer hands out this world while it is being torn down.
  if (current == this) current = nullptr;
}

Physics& Physics::Get() {
  if (!current) throw InvalidOperationError("There is no physics: no engine is running");
  return *current;
}

// data/physics.json: {"gravity": [x, y, z], "ignoreCollisions": [["LayerA", "LayerB"], ["Layer", "*"], ...]}
void Physics::LoadSettings() {
  auto text = Content::Read("physics.json");
  // The file is optional: without it the world keeps its defaults.
  if (!text) return;
  // With exceptions turned off, broken JSON comes back as a discarded value, which is not an
  // object and so ends in the error below.
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object()) {
    Log::Error("physics.json is not a JSON object; the default physics settings apply");
    return;
  }
  if (json.contains("gravity")) {
    const nlohmann::json& g = json["gravity"];
    // All three elements are checked before one is read, since get<float> throws on another type.
    // A bad gravity is logged and leaves the rest of the file in effect.
    if (g.is_array() && g.size() == 3 && g[0].is_number() && g[1].is_number() && g[2].is_number()) {
      world_->SetGravity({g[0].get<float>(), g[1].get<float>(), g[2].get<float>()});
    } else {
      Log::Error("physics.json: gravity must be an array of three numbers");
    }
  }
  if (!json.contains("ignoreCollisions")) return;
  const nlohmann::json& pairs = json["ignoreCollisions"];
  if (!pairs.is_array()) {
    Log::Error("physics.json: ignoreCollisions must be an array of layer name pairs");
    return;
  }
  // Appends the layers a name stands for and answers false for a value that is not a string or not
  // a known layer.
  auto layersOf = [](const nlohmann::json& name, std::vector<int>& out) {
    if (!name.is_string()) return false;
    if (name.get<std::string>() == "*") {
      for (int i = 0; i < Layers::Count; ++i) out.push_back(i);
      return true;
    }
    const int layer = Layers::NameToLayer(name.get<std::string>());
    if (layer >= 0) out.push_back(layer);
    return layer >= 0;
  };
  for (const nlohmann::json& pair : pairs) {
    std::vector<int> a, b;
    // The size is tested before the elements are read, and a bad entry is skipped without
    // affecting the others.
    if (!pair.is_array() || pair.size() != 2 || !layersOf(pair[0], a) || !layersOf(pair[1], b)) {
      Log::Error("physics.json: ignoreCollisions entry " + pair.dump() + " must name two layers (or \"*\")");
      continue;
    }
    // Every layer of one side is paired with every layer of the other: ["LayerA", "*"] makes
    // Layers::Count calls, LayerA with itself among them.
    for (int i : a) {
      for (int j : b) world_->SetIgnore(i, j, true);
    }
  }
}

void Physics::PhysicsStep(float step) { world_->Step(step); }

glm::vec3 Physics::Gravity() { return Get().world_->Gravity(); }
void Physics::SetGravity(const glm::vec3& gravity) { Get().world_->SetGravity(gravity); }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
  return Get().world_->Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
  // The null hit asks only whether something was struck.
  return Get().world_->Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  return Get().world_->SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, &hit);
}

int Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, std::span<Collider*> results,
                        const glm::quat& orientation, uint32_t layerMask, QueryTriggers triggers) {
  if (results.empty()) return 0;
  // Negative extents are mirrored and flat ones given a little thickness: (1, 0, -2) becomes (1,
  // 0.0001, 2).
  btBoxShape box(detail::ToBt(glm::max(glm::abs(halfExtents), glm::vec3(1e-4f))));
  detail::FitMargin(box);
  return Get().world_->Overlap(box, Placed(center, orientation), results, layerMask, triggers);
}

bool Physics::CheckSphere(const glm::vec3& center, float radius, uint32_t layerMask, QueryTriggers triggers) {
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The quaternion is the identity, w first. No result buffer is passed, as only a count above
  // zero matters.
  return Get().world_->Overlap(sphere, Placed(center, glm::quat(1, 0, 0, 0)), {}, layerMask, triggers) > 0;
}

bool Physics::CheckCapsule(const glm::vec3& start, const glm::vec3& end, float radius, uint32_t layerMask,
                           QueryTriggers triggers) {
  const glm::vec3 axis = end - start;
  const float length = glm::length(axis);
  // Ends this close give no usable direction, and dividing by the length could divide by zero, so
  // the capsule is treated as a sphere.
  if (length < 1e-6f) return CheckSphere(start, radius, layerMask, triggers);
  // Bullet's capsule runs along y.
  const glm::quat turn = glm::rotation(glm::vec3(0, 1, 0), axis / length);
  // Bullet's height is the distance between the end centres, without the caps: ends 3 apart with
  // radius 0.5 make a capsule 4 long. Its origin is the middle, hence the midpoint below.
  btCapsuleShape capsule(std::max(radius, 1e-4f), length);
  return Get().world_->Overlap(capsule, Placed((start + end) * 0.5f, turn), {}, layerMask, triggers) > 0;
}

// Takes effect on the running world's matrix, the same one the ignoreCollisions setting fills at
// start.
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) { Get().world_->SetIgnore(layerA, layerB, ignore); }
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) { return Get().world_->Ignores(layerA, layerB); }

}  // namespace quor
