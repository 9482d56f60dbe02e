#pragma once

// The Bullet side of the physics facility. Only the physics sources include this header:
// no Bullet type reaches the headers the game includes.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Joint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Ref.h"

namespace quor::detail {

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// Bullet keeps a box's margin inside it; a thin box needs a thin margin.
inline void FitMargin(btBoxShape& box) {
  const btVector3 half = box.getHalfExtentsWithMargin();
  const btScalar smallest = std::min({half.x(), half.y(), half.z()});
  box.setMargin(std::min(btScalar(0.04), btScalar(0.25) * smallest));
}

struct BodyProxy;
struct ColliderProxy;

// Bullet's copy of a collision mesh's triangles and the tree over them.
struct CollisionTree {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

enum class WorldObjectKind { StaticCollider, Body, Trigger };

// What a Bullet collision object stands for; it is the object's user pointer.
struct WorldObject {
  WorldObjectKind kind = WorldObjectKind::StaticCollider;
  BodyProxy* body = nullptr;          // the body it moves with
  ColliderProxy* collider = nullptr;  // static colliders and triggers
  int layer = 0;                      // as the broadphase last saw it
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

struct ColliderProxy {
  Collider* owner = nullptr;
  uint64_t id = 0;
  size_t index = 0;  // in the world's list
  BodyProxy* body = nullptr;
  // The geometry as built, with the scale it was built for.
  ColliderShape shape;
  glm::vec3 scale{1.0f};
  bool builtAsTrigger = false;
  const MeshCollider* meshCollider = nullptr;  // polled for new mesh versions
  uint64_t meshVersion = 0;
  // A mesh collider's tree, which its shape uses.
  std::shared_ptr<const CollisionMesh> meshTree;
  std::shared_ptr<btCollisionShape> btShape;
  // Static colliders and triggers are collision objects of their own.
  std::unique_ptr<btCollisionObject> object;
  WorldObject info;
  int childIndex = -1;  // in the body's compound shape
  uint64_t stamp = 0;   // of the transform, when last pushed
  bool shapeDirty = true;

  bool IsTrigger() const { return owner->IsTrigger(); }
  bool PartOfBody() const { return body && !IsTrigger(); }
};

struct BodyProxy {
  RigidBody* owner = nullptr;
  size_t index = 0;
  btEmptyShape emptyShape;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
  std::vector<ColliderProxy*> solids;
  std::vector<ColliderProxy*> parts;  // the solids in the body's shape, in compound child order
  std::vector<ColliderProxy*> triggers;
  WorldObject info;
  glm::vec3 centerOfMass{0.0f};
  glm::vec3 preSolveVelocity{0.0f};
  uint64_t stamp = 0;
  bool shapeDirty = true;
  bool inWorld = false;
  bool movedLastStep = false;
};

struct JointProxy {
  Joint* owner = nullptr;
  size_t index = 0;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyProxy* a = nullptr;
  BodyProxy* b = nullptr;
};

// The simulation: every enabled collider, body and joint, the step and the queries.
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  glm::vec3 Gravity() const { return gravity_; }
  void SetGravity(const glm::vec3& g) { gravity_ = g; }
  bool Ignores(int layerA, int layerB) const;
  void SetIgnore(int layerA, int layerB, bool ignore);

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ColliderChanged(Collider& c);
  void AddBody(RigidBody& b);
  void RemoveBody(RigidBody& b);
  // Kinematic switch, mass, constraints, collision detection, centre of mass.
  void BodyChanged(RigidBody& b);
  void AddJoint(Joint& j);
  void RemoveJoint(Joint& j);

  void Step(float dt);
  // Pushes what changed since the last push (transforms, shapes, attachments) into Bullet.
  void Sync();

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t mask,
               QueryTriggers triggers, RaycastHit* hit);
  bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                  uint32_t mask, QueryTriggers triggers, RaycastHit* hit);
  // Colliders overlapping `shape` at `pose`; with an empty buffer, only whether there is one.
  int Overlap(const btCollisionShape& shape, const btTransform& pose, std::span<Collider*> results, uint32_t mask,
              QueryTriggers triggers);

  // For queries: whether a collision object may be reported.
  bool Accepts(const btCollisionObject* object, uint32_t mask, QueryTriggers triggers) const;
  // The collider behind a collision object; `childIndex` picks a part of a body's compound shape.
  static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
  bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;

 private:
  struct PairKey {
    uint64_t a = 0, b = 0;
    bool operator==(const PairKey&) const = default;
  };
  struct PairHash {
    size_t operator()(const PairKey& k) const { return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
  };
  // A touching pair after a step; a is the collider with the lower id.
  struct Touch {
    PairKey key;
    ColliderProxy* a = nullptr;
    ColliderProxy* b = nullptr;
    bool trigger = false;
    std::array<ContactPoint, 8> points{};  // normals toward a
    int pointCount = 0;
  };
  enum class EventType { Begin, Stay, End };
  struct Event {
    EventType type;
    bool trigger;
    Ref<Collider> a, b;
    Ref<RigidBody> bodyA, bodyB;
    glm::vec3 velocityA{0.0f}, velocityB{0.0f};
    std::array<ContactPoint, Contact::MaxPoints> points{};  // normals toward a, deepest first
    int pointCount = 0;
  };

  struct Filter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  void ResolveStructure();
  // Which object carries which body, for FindBody: made at the start of each resolve.
  void IndexBodies();
  // The body of the nearest object up from the collider's that carries one.
  BodyProxy* FindBody(const Collider& c) const;
  void Attach(ColliderProxy& p, BodyProxy* body);
  void TakeOutOfWorld(BodyProxy& b);
  void BuildShape(ColliderProxy& p);
  void UpdateOwnObject(ColliderProxy& p);
  void RemoveOwnObject(ColliderProxy& p);
  void RebuildBody(BodyProxy& b);
  void ApplyBodyType(BodyProxy& b);
  void RefreshPairs(btCollisionObject& object);
  void BuildJoints();
  void DropJointsOf(BodyProxy& b);
  btTransform ColliderPose(const ColliderProxy& p) const;
  btTransform BodyPose(const BodyProxy& b) const;
  void PushTransforms();
  void ScanLayers();
  void UpdateVelocities(float dt);
  void WriteBack();
  void Settle();
  void WakeAround(const btCollisionObject& object);
  void FindTouches();
  void Dispatch();
  void Send(const Event& e, bool sideA);
  void Forget(ColliderProxy& p);

  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::array<uint32_t, 32> ignore_{};  // bit j of entry i: layers i and j pass through each other

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  Filter filter_;

  std::vector<std::unique_ptr<ColliderProxy>> colliders_;
  std::vector<std::unique_ptr<BodyProxy>> bodies_;
  std::vector<std::unique_ptr<JointProxy>> joints_;
  std::vector<ColliderProxy*> meshes_;
  std::unordered_map<const Object*, BodyProxy*> bodyOf_;
  uint64_t nextColliderId_ = 1;
  bool structureDirty_ = false;
  bool jointsPending_ = false;
  uint64_t syncedStamp_ = 0;

  std::vector<Touch> previous_, current_;
  std::unordered_map<PairKey, size_t, PairHash> previousIndex_, currentIndex_;
  std::vector<Event> events_;
  std::vector<Ref<Component>> targets_;
  bool sending_ = false;
};

// The world of the running engine's physics facility, or none.
PhysicsWorld* RunningWorld();

}  // namespace quor::detail
