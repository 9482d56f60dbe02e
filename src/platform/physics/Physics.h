#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/scene/Layers.h"

namespace quor {

class Collider;
class RigidBody;

namespace detail {
class PhysicsWorld;
PhysicsWorld* RunningWorld();
}

// Whether a query reports trigger colliders.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
  glm::vec3 Point{0.0f};
  glm::vec3 Normal{0.0f};
  float Distance = 0.0f;
  Collider* HitCollider = nullptr;
  // The hit collider's body, if it has one.
  RigidBody* Body() const;
};

// The physics facility: the world of colliders and bodies, its step and its queries.
// Queries see every collider as placed now, also those moved earlier in the same frame.
// Layer masks select colliders by their object's layer (a body's colliders by the body's).
class Physics : public EngineModule {
 public:
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  explicit Physics(const EngineConfig& config);
  ~Physics() override;

  // Moves the world on by one step: pushes moved transforms, updates velocities, solves,
  // writes the poses back, then reports the contacts that began, stayed and ended.
  void PhysicsStep(float step) override;

  // The facility of the running engine.
  static Physics& Get();
  detail::PhysicsWorld& World() { return *world_; }

  static glm::vec3 Gravity();
  static void SetGravity(const glm::vec3& gravity);

  // The nearest collider along the ray (direction need not be unit length).
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = Infinity, uint32_t layerMask = Layers::DefaultRaycastMask(),
                      QueryTriggers triggers = QueryTriggers::Collide);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                      uint32_t layerMask = Layers::DefaultRaycastMask(), QueryTriggers triggers = QueryTriggers::Collide);
  // The first collider met by a sphere swept from origin along direction.
  static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance = Infinity, uint32_t layerMask = Layers::DefaultRaycastMask(),
                         QueryTriggers triggers = QueryTriggers::Collide);
  // The colliders overlapping a box, each once, into `results`; answers how many were
  // written (never more than the buffer holds).
  static int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, std::span<Collider*> results,
                        const glm::quat& orientation = glm::quat(1, 0, 0, 0), uint32_t layerMask = Layers::Everything,
                        QueryTriggers triggers = QueryTriggers::Collide);
  static bool CheckSphere(const glm::vec3& center, float radius, uint32_t layerMask = Layers::Everything,
                          QueryTriggers triggers = QueryTriggers::Collide);
  // A capsule between the centres of its two end spheres.
  static bool CheckCapsule(const glm::vec3& start, const glm::vec3& end, float radius,
                           uint32_t layerMask = Layers::Everything, QueryTriggers triggers = QueryTriggers::Collide);

  // The collision matrix: whether bodies on the two layers pass through each other.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

 private:
  friend detail::PhysicsWorld* detail::RunningWorld();
  void LoadSettings();
  std::unique_ptr<detail::PhysicsWorld> world_;
};

}  // namespace quor
