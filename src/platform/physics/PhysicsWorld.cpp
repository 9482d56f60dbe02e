/*
 * Keeps a Bullet world in step with the scene's colliders, bodies and joints, advances it, and
 * turns its contacts into events for components. Adding, removing or changing a component just
 * updates proxies and dirty flags; the Bullet shapes, bodies and constraints are made later in
 * Sync, which runs before a step and before a query. A step then applies forces, lets Bullet
 * solve, writes poses back to the transforms, compares the touches with those of the last step and
 * calls the handlers last. Change stamps tell moves made by code from moves the simulation made
 * itself. Proxies own the Bullet objects, and raw pointers between them are cut before their
 * targets go.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "platform/app/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace quor::detail {
namespace {

// Bodies slower than this for two seconds fall asleep.
constexpr float SleepLinearSpeed = 0.1f;
constexpr float SleepAngularSpeed = 0.1f;
// Below this a dynamic body's mass would make Bullet treat it as static.
constexpr float MinimumMass = 1e-7f;
// Floor for box half extents and for sphere and capsule radii, so that a collider scaled flat or
// to nothing still has a shape with some thickness.
constexpr float MinimumExtent = 1e-4f;
// Rays and sweeps without a length end this far away.
constexpr float LongestQuery = 1e6f;

// The user pointer is set to the proxy's info when a body or collider object is made. Objects
// without one, such as the probe in Overlap or Bullet's fixed body, give null, which the callers
// check for.
const WorldObject* InfoOf(const btCollisionObject* o) { return o ? static_cast<const WorldObject*>(o->getUserPointer()) : nullptr; }

// Bullet calls this through a global function pointer for new contact points. The combine modes
// come from the two WorldObjects; if either has none, the plain product is used.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  const WorldObject* ia = InfoOf(a);
  const WorldObject* ib = InfoOf(b);
  if (!ia || !ib) return a->getFriction() * b->getFriction();
  return PhysicMaterial::Combine(a->getFriction(), ia->frictionCombine, b->getFriction(), ib->frictionCombine);
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  const WorldObject* ia = InfoOf(a);
  const WorldObject* ib = InfoOf(b);
  if (!ia || !ib) return a->getRestitution() * b->getRestitution();
  return PhysicMaterial::Combine(a->getRestitution(), ia->bounceCombine, b->getRestitution(), ib->bounceCombine);
}

btTransform Pose(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// A quaternion and its negation are the same rotation, so the absolute value of the dot product is
// compared with 1. The squared distance limit of 1e-12 means the origins may differ by a millionth
// of a unit.
bool NearlyEqual(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

// Used as a weight when RebuildBody finds a centre of mass. A box of size (1, 2, 3) scaled by (2,
// 1, 1) gives 12. Meshes fall to the default and weigh nothing, so a body made of meshes alone
// gets its own origin as centre.
float Volume(const ColliderShape& s, const glm::vec3& scale) {
  const glm::vec3 a = glm::abs(scale);
  switch (s.ShapeKind) {
    case ColliderShape::Kind::Box: return std::abs(s.Size.x * s.Size.y * s.Size.z) * a.x * a.y * a.z;
    case ColliderShape::Kind::Sphere: {
      const float r = s.Radius * std::max({a.x, a.y, a.z});
      return 4.18879f * r * r * r;
    }
    case ColliderShape::Kind::Capsule: {
      // The two axes across the capsule are found by wrapping around: for direction 1 they are 2
      // and 0. The larger of their scales sets the radius, the same rule BuildShape uses.
      const int d = std::clamp(s.Direction, 0, 2);
      const float r = s.Radius * std::max(a[(d + 1) % 3], a[(d + 2) % 3]);
      const float cylinder = std::max(0.0f, s.Height * a[d] - 2.0f * r);
      return 3.14159265f * r * r * cylinder + 4.18879f * r * r * r;
    }
    default: return 0.0f;
  }
}

// Colliders without a material share one default instance. Friction and bounciness live on the
// Bullet object, but the combine modes have no place there and go into the info, where the two
// combine callbacks read them.
void ApplyMaterial(btCollisionObject& object, WorldObject& info, const std::shared_ptr<PhysicMaterial>& material) {
  static const PhysicMaterial fallback;
  const PhysicMaterial& m = material ? *material : fallback;
  object.setFriction(m.DynamicFriction);
  object.setRestitution(m.Bounciness);
  info.frictionCombine = m.FrictionCombine;
  info.bounceCombine = m.BounceCombine;
}

}  // namespace

// Bullet asks this when the boxes of two objects begin to overlap, and keeps the answer as a pair.
// A later change of the rules is therefore not noticed until RefreshPairs makes the object's pairs
// anew.
bool PhysicsWorld::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return world->ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                           static_cast<const btCollisionObject*>(p1->m_clientObject));
}

PhysicsWorld::PhysicsWorld() {
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  // The world keeps plain pointers to the dispatcher, broadphase, solver and configuration, so
  // these must exist before it and outlive it.
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     configuration_.get());
  // Gravity and drag are ours; Bullet solves contacts and moves the bodies.
  world_->setGravity(btVector3(0, 0, 0));
  // Overlaps are undone by moving the bodies apart, never by giving them speed, so that a
  // body that sinks into another in a step does not fly off when pushed out.
  world_->getSolverInfo().m_splitImpulse = true;
  world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  // Static objects are brought up to date when they move, not in every step.
  world_->setForceUpdateAllAabbs(false);
  filter_.world = this;
  world_->getPairCache()->setOverlapFilterCallback(&filter_);
  // These two hooks are global to the process, not part of this world. The functions read what
  // they need from the objects passed in, so they work whichever world the objects belong to.
  gCalculateCombinedFrictionCallback = &CombinedFriction;
  gCalculateCombinedRestitutionCallback = &CombinedRestitution;
}

// Constraints leave first because they refer to bodies, and bodies are freed before colliders
// because they point at the colliders' shapes. Clearing each owner's proxy_ leaves no component
// with a pointer to a freed proxy.
PhysicsWorld::~PhysicsWorld() {
  for (auto& j : joints_) {
    if (j->constraint) world_->removeConstraint(j->constraint.get());
    j->owner->proxy_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->inWorld) world_->removeRigidBody(b->rb.get());
    b->owner->proxy_ = nullptr;
  }
  for (auto& c : colliders_) {
    if (c->object) world_->removeCollisionObject(c->object.get());
    c->owner->proxy_ = nullptr;
  }
  joints_.clear();
  bodies_.clear();
  colliders_.clear();
}

bool PhysicsWorld::Ignores(int a, int b) const {
  // Layers outside 0 to 31 have no bit in the table, so they are never ignored; shifting by such a
  // number would also be undefined.
  if (a < 0 || b < 0 || a >= 32 || b >= 32) return false;
  return (ignore_[a] >> b) & 1u;
}

void PhysicsWorld::SetIgnore(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= 32 || b >= 32 || Ignores(a, b) == ignore) return;
  // The early return guarantees that the bit differs, so flipping it sets the wanted value. The
  // table is kept symmetric: for layers 3 and 5, bit 5 of row 3 and bit 3 of row 5 change
  // together. When both layers are the same it is one bit, and a second flip would undo the first.
  ignore_[a] ^= 1u << b;
  if (a != b) ignore_[b] ^= 1u << a;
  // Pairs made under the old rule go; new ones are made under the new one.
  for (auto& c : colliders_) {
    if (c->object) RefreshPairs(*c->object);
  }
  for (auto& b : bodies_) {
    if (b->inWorld) RefreshPairs(*b->rb);
  }
}

// ---- Registration -------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.proxy_) return;
  auto p = std::make_unique<ColliderProxy>();
  p->owner = &c;
  // Ids count upward and are not handed out again, so a collider that is removed and added back
  // counts as a new one in the touch records. The index is different: it is the present slot in
  // colliders_ and changes when others are removed.
  p->id = nextColliderId_++;
  p->index = colliders_.size();
  p->info.collider = p.get();
  p->meshCollider = dynamic_cast<const MeshCollider*>(&c);
  if (p->meshCollider) meshes_.push_back(p.get());
  c.proxy_ = p.get();
  colliders_.push_back(std::move(p));
  structureDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  ColliderProxy* p = c.proxy_;
  if (!p) return;
  // The touches of the last step hold plain pointers to this proxy, so they are cleared before it
  // is freed.
  Forget(*p);
  RemoveOwnObject(*p);
  std::erase(meshes_, p);
  if (p->body) {
    BodyProxy& b = *p->body;
    std::erase(b.solids, p);
    std::erase(b.parts, p);
    std::erase(b.triggers, p);
    // The body may hold this collider's shape: take it out before the shape goes.
    TakeOutOfWorld(b);
    structureDirty_ = true;
  }
  c.proxy_ = nullptr;
  // Removal takes constant time: the last proxy moves into the gap and its index is corrected.
  // This changes the order of colliders_, so nothing may depend on that order. It also works when
  // the removed proxy is itself the last.
  const size_t i = p->index;
  std::swap(colliders_[i], colliders_.back());
  colliders_[i]->index = i;
  colliders_.pop_back();
}

void PhysicsWorld::ColliderChanged(Collider& c) {
  if (!c.proxy_) return;
  c.proxy_->shapeDirty = true;
  structureDirty_ = true;
}

void PhysicsWorld::AddBody(RigidBody& body) {
  if (body.proxy_) return;
  auto b = std::make_unique<BodyProxy>();
  b->owner = &body;
  b->index = bodies_.size();
  b->info.kind = WorldObjectKind::Body;
  b->info.body = b.get();
  // There is no motion state, since poses are pushed and read back directly. The empty shape
  // stands in until RebuildBody supplies the real one.
  btRigidBody::btRigidBodyConstructionInfo ci(body.mass_, nullptr, &b->emptyShape);
  b->rb = std::make_unique<btRigidBody>(ci);
  b->rb->setUserPointer(&b->info);
  // Bullet's damping stays off because UpdateVelocities applies drag itself; with both, bodies
  // would be slowed twice.
  b->rb->setDamping(0, 0);
  b->rb->setSleepingThresholds(SleepLinearSpeed, SleepAngularSpeed);
  body.proxy_ = b.get();
  bodies_.push_back(std::move(b));
  structureDirty_ = true;
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
  BodyProxy* b = body.proxy_;
  if (!b) return;
  // Constraints refer to the rigid body, so they must be gone before it leaves the world and is
  // freed.
  DropJointsOf(*b);
  TakeOutOfWorld(*b);
  for (ColliderProxy* p : b->solids) p->body = nullptr;
  for (ColliderProxy* p : b->triggers) {
    // Its trigger object moved with the body; it is made again as a static one.
    RemoveOwnObject(*p);
    p->body = nullptr;
  }
  body.proxy_ = nullptr;
  const size_t i = b->index;
  std::swap(bodies_[i], bodies_.back());
  bodies_[i]->index = i;
  bodies_.pop_back();
  // Its colliders become static or join another body.
  structureDirty_ = true;
}

void PhysicsWorld::BodyChanged(RigidBody& body) {
  BodyProxy* b = body.proxy_;
  if (!b) return;
  b->shapeDirty = true;
  structureDirty_ = true;
}

void PhysicsWorld::AddJoint(Joint& j) {
  if (j.proxy_) return;
  auto p = std::make_unique<JointProxy>();
  p->owner = &j;
  p->index = joints_.size();
  j.proxy_ = p.get();
  joints_.push_back(std::move(p));
  // The constraint cannot be made yet, because the bodies it links may not be in the world.
  // BuildJoints makes it at the end of a Sync.
  jointsPending_ = true;
}

void PhysicsWorld::RemoveJoint(Joint& j) {
  JointProxy* p = j.proxy_;
  if (!p) return;
  if (p->constraint) world_->removeConstraint(p->constraint.get());
  j.proxy_ = nullptr;
  const size_t i = p->index;
  std::swap(joints_[i], joints_.back());
  joints_[i]->index = i;
  joints_.pop_back();
}

// ---- Structure: which collider belongs to which body, and the Bullet objects -----------------

void PhysicsWorld::IndexBodies() {
  bodyOf_.clear();
  for (auto& b : bodies_) {
    if (!b->owner->IsAlive()) continue;
    const Object* o = &b->owner->GetObject();
    auto [it, added] = bodyOf_.try_emplace(o, b.get());
    if (added) continue;
    // Two bodies on one object: the first of its components, as a walk over them finds.
    for (auto* rb : o->GetComponents<RigidBody>()) {
      if (rb->proxy_) {
        it->second = rb->proxy_;
        break;
      }
    }
  }
}

// The walk starts at the collider's own object and goes up, so the nearest body wins. A collider
// on a hand below an arm with a body, itself below a torso with a body, belongs to the arm.
BodyProxy* PhysicsWorld::FindBody(const Collider& c) const {
  for (const Object* o = &c.GetObject(); o; o = o->Parent()) {
    if (auto it = bodyOf_.find(o); it != bodyOf_.end()) return it->second;
  }
  return nullptr;
}

void PhysicsWorld::TakeOutOfWorld(BodyProxy& b) {
  // Marked even when the body is already out of the world, so that ResolveStructure rebuilds it in
  // either case.
  b.shapeDirty = true;
  if (!b.inWorld) return;
  // While out of the world the body answers from these.
  b.owner->velocity_ = ToGlm(b.rb->getLinearVelocity());
  b.owner->angularVelocity_ = ToGlm(b.rb->getAngularVelocity());
  world_->removeRigidBody(b.rb.get());
  b.inWorld = false;
  // The body must stop pointing at its old shape before the compound, or the collider that owns
  // the shape, is freed.
  b.rb->setCollisionShape(&b.emptyShape);
  b.compound.reset();
}

// Moves a collider from one body to another. Both bodies leave the world, since their shapes and
// centres of mass change, and ResolveStructure builds them again once all colliders have been
// placed. Passing the present body does nothing, so calling it for unchanged colliders costs
// little.
void PhysicsWorld::Attach(ColliderProxy& p, BodyProxy* body) {
  if (p.body == body) return;
  if (p.body) {
    std::erase(p.body->solids, &p);
    std::erase(p.body->parts, &p);
    std::erase(p.body->triggers, &p);
    TakeOutOfWorld(*p.body);
  }
  p.body = body;
  if (body) {
    (p.IsTrigger() ? body->triggers : body->solids).push_back(&p);
    TakeOutOfWorld(*body);
  }
  // Its own collision object, if it keeps one, changes kind.
  RemoveOwnObject(p);
}

// Works in three passes whose order matters. First shapes are rebuilt and colliders assigned to
// bodies, then colliders that are not part of a body get objects of their own, and last the dirty
// bodies are put together from shapes that are by then all up to date.
void PhysicsWorld::ResolveStructure() {
  structureDirty_ = false;
  IndexBodies();
  for (auto& p : colliders_) {
    if (p->shapeDirty) {
      // Whatever holds the old shape lets go of it first.
      if (p->builtAsTrigger != p->IsTrigger()) Forget(*p);
      RemoveOwnObject(*p);
      // Detaching takes the body out of the world, so it no longer uses the shape that BuildShape
      // is about to release. The collider is attached again a few lines below.
      Attach(*p, nullptr);
      BuildShape(*p);
      p->builtAsTrigger = p->IsTrigger();
    }
    Attach(*p, FindBody(*p->owner));
  }
  for (auto& p : colliders_) {
    if (!p->PartOfBody() && !p->object) UpdateOwnObject(*p);
  }
  for (auto& b : bodies_) {
    if (b->shapeDirty) RebuildBody(*b);
  }
  // Bodies that have just entered the world may be what a waiting joint needed.
  jointsPending_ = true;
}

void PhysicsWorld::BuildShape(ColliderProxy& p) {
  p.shapeDirty = false;
  const ColliderShape s = p.owner->Shape();
  const glm::vec3 scale = p.owner->GetTransform().LossyScale();
  const glm::vec3 a = glm::abs(scale);
  // These copies describe what the Bullet shape was built from. ColliderPose uses them, and
  // PushTransforms compares the scale with the transform's to see whether a new shape is needed.
  p.shape = s;
  p.scale = scale;
  p.btShape.reset();
  p.meshTree.reset();
  switch (s.ShapeKind) {
    case ColliderShape::Kind::Box: {
      // Bullet takes half extents. A size of (2, 1, 0) with scale (1, 3, 1) gives (1, 1.5,
      // 0.0001), the last raised to the minimum.
      const glm::vec3 half = glm::max(glm::abs(s.Size) * a * 0.5f, glm::vec3(MinimumExtent));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      FitMargin(*box);
      p.btShape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere:
      // A sphere stays round under uneven scale, so the largest axis decides.
      p.btShape = std::make_unique<btSphereShape>(std::max(MinimumExtent, s.Radius * std::max({a.x, a.y, a.z})));
      break;
    case ColliderShape::Kind::Capsule: {
      const int d = std::clamp(s.Direction, 0, 2);
      const float r = std::max(MinimumExtent, s.Radius * std::max(a[(d + 1) % 3], a[(d + 2) % 3]));
      // Bullet's height is that of the cylinder without its round ends. Height 2 and radius 0.5
      // leave 1; height 0.5 with the same radius would be negative and becomes 0, which is a plain
      // sphere.
      const float cylinder = std::max(0.0f, s.Height * a[d] - 2.0f * r);
      if (d == 0) p.btShape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (d == 1) p.btShape = std::make_unique<btCapsuleShape>(r, cylinder);
      else p.btShape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      // A ready-made tree is preferred. Otherwise one is built from the mesh with this collider's
      // scale worked into it, and the mesh version is noted so that Sync can see later edits.
      std::shared_ptr<const CollisionMesh> tree = s.Tree;
      if (!tree && s.MeshData) {
        p.meshVersion = s.MeshData->Version();
        tree = std::make_shared<CollisionMesh>(s.MeshData->Vertices, s.MeshData->Indices, scale);
      }
      if (!tree) break;
      if (tree->BadTriangles() > 0) {
        Log::Error("Mesh collider of " + p.owner->GetObject().Path() + " skips triangles with indices past its vertices (" +
                   std::to_string(tree->BadTriangles()) + ")");
      }
      CollisionTree* built = tree->Tree();
      if (!built) break;
      p.meshTree = tree;
      if (tree->Scale() == scale) {
        // This pointer refers to the shape inside the tree but shares ownership of the whole tree,
        // so the shape cannot outlive the triangles it reads.
        p.btShape = std::shared_ptr<btCollisionShape>(tree, built->shape.get());
      } else if (glm::all(glm::notEqual(tree->Scale(), glm::vec3(0.0f)))) {
        // Made for an object of another scale.
        p.btShape = std::make_shared<btScaledBvhTriangleMeshShape>(built->shape.get(), ToBt(scale / tree->Scale()));
      }
      break;
    }
    case ColliderShape::Kind::None: break;
  }
}

// The centre is moved by the scale the shape was built with, not the current one. If the scale has
// changed, the shape must be rebuilt before this is called for it.
btTransform PhysicsWorld::ColliderPose(const ColliderProxy& p) const {
  const Transform& t = p.owner->GetTransform();
  const glm::quat r = t.Rotation();
  return Pose(t.Position() + r * (p.scale * p.shape.Center), r);
}

// Bullet puts a body's origin at its centre of mass, while the transform has its own. With the
// centre at (0, 1, 0) and no rotation, the pose lies 1 above the object; WriteBack subtracts the
// same offset.
btTransform PhysicsWorld::BodyPose(const BodyProxy& b) const {
  const Transform& t = b.owner->GetTransform();
  const glm::quat r = t.Rotation();
  return Pose(t.Position() + r * b.centerOfMass, r);
}

void PhysicsWorld::RemoveOwnObject(ColliderProxy& p) {
  if (!p.object) return;
  world_->removeCollisionObject(p.object.get());
  p.object.reset();
}

// Creates or moves the separate object of a static collider or trigger. One that already exists is
// just moved: its shape, flags and material are set at creation, so changing those means calling
// RemoveOwnObject first.
void PhysicsWorld::UpdateOwnObject(ColliderProxy& p) {
  if (!p.btShape) {
    RemoveOwnObject(p);
    return;
  }
  p.info.kind = p.IsTrigger() ? WorldObjectKind::Trigger : WorldObjectKind::StaticCollider;
  p.info.body = p.body;
  p.info.layer = p.owner->GetObject().Layer();
  const btTransform pose = ColliderPose(p);
  p.stamp = p.owner->GetTransform().ChangeStamp();
  if (p.object) {
    p.object->setWorldTransform(pose);
    world_->updateSingleAabb(p.object.get());
    return;
  }
  p.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *p.object;
  o.setCollisionShape(p.btShape.get());
  o.setWorldTransform(pose);
  o.setUserPointer(&p.info);
  ApplyMaterial(o, p.info, p.owner->Material());
  // A trigger that belongs to a body is moved along with it by code, hence kinematic; without a
  // body it is static. No contact response keeps the contacts for FindTouches but stops them from
  // pushing anything.
  int flags = p.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (p.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // Both masks let everything through because the filter callback decides on pairs, and queries
  // use Accepts.
  world_->addCollisionObject(&o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  // A static object sleeps, so that it is only looked at when something awake comes near;
  // a trigger carried by a body sleeps and wakes with it.
  o.forceActivationState(p.body ? ACTIVE_TAG : ISLAND_SLEEPING);
  if (!p.body) WakeAround(o);
}

void PhysicsWorld::WakeAround(const btCollisionObject& object) {
  // Bodies asleep where a static collider appears or moves must look at it again.
  struct Waker : btBroadphaseAabbCallback {
    const btCollisionObject* self = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      const WorldObject* info = InfoOf(other);
      // A set info->body covers the body itself and the triggers it carries. Waking is by bounding
      // box, so objects that are merely close are woken too.
      if (other != self && info && info->body) other->activate(true);
      // Returning true makes the broadphase go on to the next object.
      return true;
    }
  } waker;
  waker.self = &object;
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  broadphase_->aabbTest(lo, hi, waker);
}

// Puts a body together from its solids and adds it to the world. Leaving the world first saves its
// velocities in the owner, from where they are restored at the end. The centre of mass must be
// known before the parts are placed, since their poses are relative to it.
void PhysicsWorld::RebuildBody(BodyProxy& b) {
  TakeOutOfWorld(b);
  RigidBody& owner = *b.owner;
  btRigidBody& rb = *b.rb;
  const bool kinematic = owner.isKinematic_;
  b.shapeDirty = false;

  std::vector<ColliderProxy*> parts;
  for (ColliderProxy* p : b.solids) {
    if (!p->btShape) continue;
    if (!kinematic && p->shape.ShapeKind == ColliderShape::Kind::Mesh) {
      Log::Error("Mesh collider of " + p->owner->GetObject().Path() +
                 " is ignored: a moving body needs convex colliders, or must be kinematic");
      continue;
    }
    parts.push_back(p);
  }
  // Reset for all solids, including those passed over above, so that PushTransforms does not use
  // an index into a compound that is gone.
  for (ColliderProxy* p : b.solids) p->childIndex = -1;

  // Centre of mass: set, or the volume-weighted centre of the colliders.
  const Transform& t = owner.GetTransform();
  const glm::vec3 position = t.Position();
  const glm::quat rotation = t.Rotation();
  if (owner.centerOfMass_) {
    b.centerOfMass = *owner.centerOfMass_;
  } else {
    glm::vec3 sum(0.0f);
    float total = 0.0f;
    for (ColliderProxy* p : parts) {
      const float v = Volume(p->shape, p->scale);
      const glm::vec3 world = ToGlm(ColliderPose(*p).getOrigin());
      // World positions are turned into the object's axes, without its scale. Boxes of volume 1 at
      // x = 0 and volume 3 at x = 4 give a centre at x = 3.
      sum += v * (glm::inverse(rotation) * (world - position));
      total += v;
    }
    b.centerOfMass = total > 0.0f ? sum / total : glm::vec3(0.0f);
  }
  const btTransform bodyPose = BodyPose(b);
  const btTransform toBody = bodyPose.inverse();

  btCollisionShape* shape = &b.emptyShape;
  b.compound.reset();
  // A single collider centred on the body and turned the same way can serve as the body's shape
  // directly, which spares the compound. With an offset or another rotation it needs the compound
  // to carry its local pose.
  if (parts.size() == 1 && NearlyEqual(toBody * ColliderPose(*parts[0]), btTransform::getIdentity())) {
    shape = parts[0]->btShape.get();
    parts[0]->childIndex = 0;
  } else if (!parts.empty()) {
    // The argument turns on a bounding tree over the children, which is used for more than eight
    // parts; with fewer, checking them one by one will do.
    b.compound = std::make_unique<btCompoundShape>(parts.size() > 8);
    for (size_t i = 0; i < parts.size(); ++i) {
      b.compound->addChildShape(toBody * ColliderPose(*parts[i]), parts[i]->btShape.get());
      parts[i]->childIndex = int(i);
    }
    shape = b.compound.get();
  }
  // The order must match that of the compound's children, because ColliderOf uses Bullet's child
  // index to look up the collider here.
  b.parts = parts;
  rb.setCollisionShape(shape);
  rb.setCenterOfMassTransform(bodyPose);
  // A Bullet body has one friction and one restitution, so the first part's material stands for
  // the whole body.
  if (!parts.empty()) ApplyMaterial(rb, b.info, parts[0]->owner->Material());
  // Comes after the shape is set, because the inertia is worked out from it.
  ApplyBodyType(b);
  b.info.layer = owner.GetObject().Layer();
  // The poses just used are recorded as seen, so that PushTransforms does not place the body or
  // its parts a second time.
  b.stamp = t.ChangeStamp();
  for (ColliderProxy* p : b.solids) p->stamp = p->owner->GetTransform().ChangeStamp();

  // The masks remove speed along axes on which the body may not move or turn.
  rb.setLinearVelocity(ToBt(owner.velocity_ * owner.LinearMask()));
  rb.setAngularVelocity(ToBt(owner.angularVelocity_ * owner.AngularMask()));
  world_->addRigidBody(&rb, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  b.inWorld = true;
  rb.forceActivationState(ACTIVE_TAG);
  rb.activate(true);
}

void PhysicsWorld::ApplyBodyType(BodyProxy& b) {
  RigidBody& owner = *b.owner;
  btRigidBody& rb = *b.rb;
  if (owner.isKinematic_) {
    // Mass 0 means infinite mass to Bullet: contacts push others away but do not move this body.
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    const float mass = std::max(MinimumMass, owner.mass_);
    // Fallback for a body with no colliders or a concave shape, for which no inertia is
    // calculated. It lets such a body still be turned by torque.
    btVector3 inertia(mass, mass, mass);
    btCollisionShape* shape = rb.getCollisionShape();
    if (shape != &b.emptyShape && !shape->isConcave()) shape->calculateLocalInertia(mass, inertia);
    rb.setMassProps(mass, inertia);
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  // Recomputes the inertia in world axes from the new values; UpdateVelocities reads it when
  // turning torque into spin.
  rb.updateInertiaTensor();
  rb.setLinearFactor(ToBt(owner.LinearMask()));
  rb.setAngularFactor(ToBt(owner.AngularMask()));
}

void PhysicsWorld::RefreshPairs(btCollisionObject& object) {
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  // An object that is not in the broadphase has no pairs to renew.
  if (!proxy) return;
  // What rested on the object must notice that it is gone.
  btBroadphasePairArray& pairs = world_->getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    if (pairs[i].m_pProxy0 != proxy && pairs[i].m_pProxy1 != proxy) continue;
    static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject)->activate();
    static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject)->activate();
  }
  object.activate();
  // A new proxy finds its pairs again, through the filter and under the new rules.
  world_->refreshBroadphaseProxy(&object);
}

// The joints stay registered and only lose their constraints. They are marked as pending and can
// be built again once both ends are in the world.
void PhysicsWorld::DropJointsOf(BodyProxy& b) {
  for (auto& j : joints_) {
    if (!j->constraint || (j->a != &b && j->b != &b)) continue;
    world_->removeConstraint(j->constraint.get());
    j->constraint.reset();
    j->a = j->b = nullptr;
    jointsPending_ = true;
  }
}

// Tries each joint that has no constraint yet. Those whose bodies are not ready are passed over
// and tried again when something sets jointsPending_, as ResolveStructure does.
void PhysicsWorld::BuildJoints() {
  jointsPending_ = false;
  for (auto& j : joints_) {
    if (j->constraint) continue;
    Joint& joint = *j->owner;
    RigidBody* own = joint.GetComponent<RigidBody>();
    BodyProxy* a = own ? own->proxy_ : nullptr;
    BodyProxy* b = joint.ConnectedBody ? joint.ConnectedBody->proxy_ : nullptr;
    // No connected body is valid and ties the joint to the world. A connected body that is not in
    // the world yet means waiting, and a joint from a body to itself is not made.
    if (!a || !a->inWorld || (joint.ConnectedBody && (!b || !b->inWorld)) || a == b) continue;
    const Transform& t = joint.GetTransform();
    glm::quat frame = t.Rotation();
    auto* character = dynamic_cast<CharacterJoint*>(&joint);
    if (character) {
      // Builds a right-handed frame with x along the twist axis. Taking z from the cross product
      // makes it square to x even when the swing axis is not, but the two axes must not be
      // parallel, or there is no z to normalize.
      const glm::vec3 x = glm::normalize(character->Axis);
      const glm::vec3 z = glm::normalize(glm::cross(x, character->SwingAxis));
      const glm::vec3 y = glm::cross(z, x);
      // Twist limits are symmetric in Bullet: turn the frame to the middle of the range.
      const float middle = glm::radians(0.5f * (character->LowTwistLimit + character->HighTwistLimit));
      frame = frame * glm::quat_cast(glm::mat3(x, y, z)) * glm::angleAxis(middle, glm::vec3(1, 0, 0));
    }
    // One world frame is expressed relative to both bodies, so the pose they have at this moment
    // becomes the joint's rest pose.
    const btTransform world = Pose(t.TransformPoint(joint.Anchor), frame);
    const btTransform inA = a->rb->getWorldTransform().inverse() * world;
    // Bullet's fixed body sits at the world origin without rotation, so the world frame is already
    // its local frame.
    btRigidBody& rbB = b ? *b->rb : btTypedConstraint::getFixedBody();
    const btTransform inB = b ? b->rb->getWorldTransform().inverse() * world : world;
    if (character) {
      auto cone = std::make_unique<btConeTwistConstraint>(*a->rb, rbB, inA, inB);
      // Bullet swings about z with span 1 and about y with span 2.
      cone->setLimit(glm::radians(character->Swing2Limit), glm::radians(character->Swing1Limit),
                     glm::radians(0.5f * std::abs(character->HighTwistLimit - character->LowTwistLimit)));
      j->constraint = std::move(cone);
    } else {
      j->constraint = std::make_unique<btFixedConstraint>(*a->rb, rbB, inA, inB);
    }
    j->a = a;
    j->b = b;
    // The second argument stops the two linked bodies from colliding with each other.
    world_->addConstraint(j->constraint.get(), true);
  }
}

// ---- Keeping Bullet up to date ---------------------------------------------------------------

void PhysicsWorld::Sync() {
  // Meshes are polled: a different mesh or a new version of the same one marks the shape for
  // rebuilding.
  for (ColliderProxy* p : meshes_) {
    const Mesh* mesh = p->meshCollider->Mesh().get();
    if (mesh != p->shape.MeshData || (mesh && mesh->Version() != p->meshVersion)) {
      p->shapeDirty = true;
      structureDirty_ = true;
    }
  }
  if (structureDirty_) ResolveStructure();
  if (Transform::LatestChangeStamp() != syncedStamp_) PushTransforms();
  // PushTransforms may have found a changed scale or a part that left its place, and these need
  // another round of rebuilding.
  if (structureDirty_) ResolveStructure();
  if (jointsPending_) BuildJoints();
  syncedStamp_ = Transform::LatestChangeStamp();
}

// Bodies are handled before colliders. A collider with its own object is moved directly, while a
// part of a body changes its place within the body's shape, if it moved relative to the body at
// all.
void PhysicsWorld::PushTransforms() {
  for (auto& b : bodies_) {
    if (!b->inWorld) continue;
    const Transform& t = b->owner->GetTransform();
    if (t.ChangeStamp() == b->stamp) continue;
    // Moved by code: placed there at once, keeping its velocity.
    const btTransform pose = BodyPose(*b);
    b->stamp = t.ChangeStamp();
    b->rb->setCenterOfMassTransform(pose);
    world_->updateSingleAabb(b->rb.get());
    b->rb->activate(true);
  }
  for (auto& p : colliders_) {
    const Transform& t = p->owner->GetTransform();
    if (t.ChangeStamp() == p->stamp) continue;
    const uint64_t stamp = t.ChangeStamp();
    // A new scale needs a new shape. The stamp is left as it was and is written when the object or
    // body is rebuilt.
    if (t.LossyScale() != p->scale) {
      p->shapeDirty = true;
      structureDirty_ = true;
      continue;
    }
    p->stamp = stamp;
    if (p->object) {
      p->object->setWorldTransform(ColliderPose(*p));
      world_->updateSingleAabb(p->object.get());
      if (p->body) p->object->activate(true);
      else WakeAround(*p->object);
    } else if (p->PartOfBody() && p->childIndex >= 0 && &p->owner->GetObject() != &p->body->owner->GetObject()) {
      // A part that moved within its body.
      BodyProxy& b = *p->body;
      // When the whole body moved, its parts have new stamps too, but this local pose comes out
      // the same and nothing is updated.
      const btTransform local = BodyPose(b).inverse() * ColliderPose(*p);
      if (b.compound) {
        if (!NearlyEqual(b.compound->getChildTransform(p->childIndex), local)) {
          b.compound->updateChildTransform(p->childIndex, local, true);
          world_->updateSingleAabb(b.rb.get());
        }
      } else if (!NearlyEqual(local, btTransform::getIdentity())) {
        b.shapeDirty = true;
        structureDirty_ = true;
      }
    }
  }
}

// Layers are polled once per step. The copy in the info is what ShouldPair reads, so it must be
// updated before the pairs are made again.
void PhysicsWorld::ScanLayers() {
  for (auto& p : colliders_) {
    const int layer = p->owner->GetObject().Layer();
    if (!p->object || p->info.layer == layer) continue;
    p->info.layer = layer;
    RefreshPairs(*p->object);
  }
  for (auto& b : bodies_) {
    const int layer = b->owner->GetObject().Layer();
    if (!b->inWorld || b->info.layer == layer) continue;
    b->info.layer = layer;
    RefreshPairs(*b->rb);
  }
}

// ---- The step --------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
  Sync();
  ScanLayers();
  UpdateVelocities(dt);
  // Zero substeps selects Bullet's variable step, which advances once by exactly dt instead of
  // cutting time into fixed pieces.
  world_->stepSimulation(dt, 0, dt);
  WriteBack();
  Settle();
  FindTouches();
  Dispatch();
}

void PhysicsWorld::UpdateVelocities(float dt) {
  for (auto& b : bodies_) {
    RigidBody& o = *b->owner;
    btRigidBody& rb = *b->rb;
    // For bodies that are kinematic, asleep or out of the world, the collected forces are
    // discarded rather than saved for later.
    if (!b->inWorld || o.isKinematic_ || !rb.isActive()) {
      b->preSolveVelocity = ToGlm(rb.getLinearVelocity());
      o.ClearForces();
      continue;
    }
    const glm::vec3 a = o.acceleration_ + (o.useGravity_ ? gravity_ : glm::vec3(0.0f));
    glm::vec3 v = ToGlm(rb.getLinearVelocity());
    // Velocity changes first, then drag scales the result. From rest, with acceleration -10, drag
    // 0.5 and dt 0.02, the speed is -0.2 times 0.99, or -0.198. The clamp at 0 stops a large drag
    // from reversing the motion.
    v = (v + a * dt + o.velocityChange_) * std::max(0.0f, 1.0f - o.drag_ * dt) * o.LinearMask();
    // Torque and angular impulse depend on the body's inertia; angular acceleration and angular
    // velocity change are added as they are.
    const btMatrix3x3& inverseInertia = rb.getInvInertiaTensorWorld();
    const glm::vec3 alpha = ToGlm(inverseInertia * ToBt(o.torque_)) + o.angularAcceleration_;
    const glm::vec3 spin = ToGlm(inverseInertia * ToBt(o.angularImpulse_)) + o.angularVelocityChange_;
    glm::vec3 w = ToGlm(rb.getAngularVelocity());
    w = (w + alpha * dt + spin) * std::max(0.0f, 1.0f - o.angularDrag_ * dt) * o.AngularMask();
    rb.setLinearVelocity(ToBt(v));
    rb.setAngularVelocity(ToBt(w));
    // The solver will change the velocity, so the value before it is kept. FindTouches reports it
    // as the speed of impact.
    b->preSolveVelocity = v;
    o.ClearForces();
  }
}

// Copies simulated poses to the transforms of dynamic bodies. Kinematic ones are driven by their
// transforms and are left out.
void PhysicsWorld::WriteBack() {
  std::vector<BodyProxy*> moved;
  for (auto& b : bodies_) {
    if (!b->inWorld || b->owner->isKinematic_) continue;
    // A body that fell asleep in this step still moved in it.
    const bool active = b->rb->isActive();
    if (!active && !b->movedLastStep) continue;
    b->movedLastStep = active;
    const btTransform& pose = b->rb->getWorldTransform();
    const glm::quat r = ToGlm(pose.getRotation());
    b->owner->GetTransform().SetPositionAndRotation(ToGlm(pose.getOrigin()) - r * b->centerOfMass, r);
    // Bullet computed the box before it moved the body; without this, queries made before the next
    // step would look in the old place.
    world_->updateSingleAabb(b->rb.get());
    moved.push_back(b.get());
  }
  // Read back only after every write, since a body may carry another.
  for (BodyProxy* b : moved) {
    const Transform& t = b->owner->GetTransform();
    t.Position();
    // Taking the stamp after the write marks the new pose as known, so the next Sync does not
    // mistake the simulation's own move for one made by code.
    b->stamp = t.ChangeStamp();
    for (ColliderProxy* p : b->solids) {
      p->owner->GetTransform().Position();
      p->stamp = p->owner->GetTransform().ChangeStamp();
    }
    // Triggers are separate objects that Bullet does not move with the body, so they follow here.
    for (ColliderProxy* p : b->triggers) {
      if (!p->object) continue;
      p->object->setWorldTransform(ColliderPose(*p));
      world_->updateSingleAabb(p->object.get());
      p->stamp = p->owner->GetTransform().ChangeStamp();
    }
  }
}

void PhysicsWorld::Settle() {
  for (auto& b : bodies_) {
    if (!b->inWorld) continue;
    btRigidBody& rb = *b->rb;
    // A kinematic body that did not move sleeps: what rests on it is left alone until it moves.
    const bool still = rb.getLinearVelocity().isZero() && rb.getAngularVelocity().isZero();
    if (b->owner->isKinematic_ && rb.isActive() && still) rb.forceActivationState(ISLAND_SLEEPING);
    // Carried triggers take over the body's state, so a sleeping body does not keep its triggers
    // awake.
    for (ColliderProxy* p : b->triggers) {
      if (!p->object) continue;
      if (rb.isActive()) p->object->activate(true);
      else p->object->forceActivationState(ISLAND_SLEEPING);
    }
  }
}

// ---- Contacts ----------------------------------------------------------------------------------

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
  const WorldObject* info = InfoOf(object);
  if (!info) return nullptr;
  if (info->kind != WorldObjectKind::Body) return info->collider ? info->collider->owner : nullptr;
  const auto& parts = info->body->parts;
  if (parts.empty()) return nullptr;
  if (info->body->compound && childIndex >= 0 && childIndex < int(parts.size())) return parts[childIndex]->owner;
  return parts[0]->owner;
}

// Gathers Bullet's contact points by pair of colliders, not by pair of bodies, since one manifold
// can cover several parts of a compound. The result is compared with that of the last step to
// produce begin, stay and end events, which wait in events_ for Dispatch.
void PhysicsWorld::FindTouches() {
  current_.clear();
  currentIndex_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    // A manifold without points means that the boxes overlap but the shapes do not meet.
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!InfoOf(o0) || !InfoOf(o1)) continue;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      Collider* c0 = ColliderOf(o0, pt.m_index0);
      Collider* c1 = ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || !c0->proxy_ || !c1->proxy_ || c0 == c1) continue;
      const bool trigger = c0->IsTrigger() || c1->IsTrigger();
      // A trigger counts only what really overlaps; a solid pair counts what Bullet keeps.
      if (trigger && pt.getDistance() > 0) continue;
      ColliderProxy* p0 = c0->proxy_;
      ColliderProxy* p1 = c1->proxy_;
      const bool swap = p1->id < p0->id;
      // The lower id goes first, so a pair has the same key whichever way round Bullet lists it.
      // Ids 7 and 4 give the key 4, 7, with collider 4 as a.
      const PairKey key{swap ? p1->id : p0->id, swap ? p0->id : p1->id};
      auto [it, added] = currentIndex_.try_emplace(key, current_.size());
      if (added) current_.push_back({key, swap ? p1 : p0, swap ? p0 : p1, trigger});
      Touch& touch = current_[it->second];
      // Points beyond the room in the touch are dropped; the pair itself still counts as touching.
      if (touch.pointCount >= int(touch.points.size())) continue;
      // Bullet's normal points from body 1 toward body 0.
      const glm::vec3 normal = ToGlm(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
      touch.points[touch.pointCount++] = {ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), normal,
                                         pt.getDistance()};
    }
  }

  events_.clear();
  auto velocityOf = [](const ColliderProxy& p) {
    // A collider without a body in the world counts as standing still.
    return p.body && p.body->inWorld ? p.body->preSolveVelocity : glm::vec3(0.0f);
  };
  auto bodyOf = [](const ColliderProxy& p) { return p.body ? p.body->owner : nullptr; };
  auto event = [&](EventType type, const Touch& t) {
    Event e{type, t.trigger, t.a->owner, t.b->owner, bodyOf(*t.a), bodyOf(*t.b), velocityOf(*t.a), velocityOf(*t.b)};
    std::array<ContactPoint, 8> points = t.points;
    // The smallest separation is the deepest contact, so when there are more points than a Contact
    // holds, the deepest ones are kept: -0.03 comes before 0.01.
    std::stable_sort(points.begin(), points.begin() + t.pointCount,
                     [](const ContactPoint& x, const ContactPoint& y) { return x.Separation < y.Separation; });
    e.pointCount = std::min(t.pointCount, Contact::MaxPoints);
    std::copy_n(points.begin(), e.pointCount, e.points.begin());
    events_.push_back(std::move(e));
  };
  for (const Touch& t : current_) {
    auto it = previousIndex_.find(t.key);
    // Forget clears the pointers but leaves the index entry, so a forgotten pair is found here
    // with a null a and begins again.
    const bool stays = it != previousIndex_.end() && previous_[it->second].a;
    event(stays ? EventType::Stay : EventType::Begin, t);
  }
  // Ended pairs are reported with the points from the last step in which they touched.
  for (const Touch& t : previous_) {
    if (t.a && !currentIndex_.contains(t.key)) event(EventType::End, t);
  }
  // Swapping makes this step's touches the ones to compare with next time and reuses the storage
  // of the old ones, which is cleared on the next call.
  std::swap(previous_, current_);
  std::swap(previousIndex_, currentIndex_);
}

void PhysicsWorld::Forget(ColliderProxy& p) {
  // Pairs of a collider that leaves end without a report.
  for (Touch& t : previous_) {
    if (t.a == &p || t.b == &p) t.a = t.b = nullptr;
  }
}

void PhysicsWorld::Dispatch() {
  // Handlers may move, make and destroy objects; every event is checked again before it goes out.
  std::vector<Event> events;
  // The list is moved to a local one, so whatever a handler causes to be added to events_ does not
  // disturb this loop.
  events.swap(events_);
  for (const Event& e : events) {
    Send(e, true);
    Send(e, false);
  }
}

// Delivers one event to one side. The receivers are the components on the collider's object and,
// if it is a different one, on its body's object; objects in between get nothing.
void PhysicsWorld::Send(const Event& e, bool sideA) {
  Collider* self = (sideA ? e.a : e.b).Get();
  Collider* other = (sideA ? e.b : e.a).Get();
  if (!self || !other || !self->proxy_ || !other->proxy_) return;
  RigidBody* selfBody = (sideA ? e.bodyA : e.bodyB).Get();
  RigidBody* otherBody = (sideA ? e.bodyB : e.bodyA).Get();

  Contact contact;
  if (!e.trigger) {
    contact.ThisCollider = self;
    contact.ThisBody = selfBody;
    contact.OtherCollider = other;
    contact.OtherBody = otherBody;
    // The speed of the other as seen from this side: falling at -5 onto something still gives +5
    // here, and -5 for the other side.
    contact.RelativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    for (int i = 0; i < e.pointCount; ++i) {
      ContactPoint p = e.points[i];
      if (!sideA) p.Normal = -p.Normal;
      contact.AddPoint(p);
    }
  }

  // The list of one event's receivers keeps its room between events; a handler that makes
  // this run again (none does today) gets a list of its own.
  std::vector<Ref<Component>> own;
  std::vector<Ref<Component>>& targets = sending_ ? own : targets_;
  // Clears the shared list and the flag on every way out, including the early return below. The
  // outermost call alone does this, so a nested one does not empty the list its caller is still
  // walking.
  struct Sending {
    bool& flag;
    std::vector<Ref<Component>>& list;
    bool outer;
    ~Sending() {
      if (outer) {
        list.clear();
        flag = false;
      }
    }
  } sending{sending_, targets, !sending_};
  sending_ = true;
  // References are collected before anything is called, because a handler may add or remove
  // components, which would upset a walk over the object's own list.
  auto collect = [&targets](Object& o) {
    for (auto& c : o.Components()) targets.emplace_back(c.get());
  };
  collect(self->GetObject());
  if (selfBody && &selfBody->GetObject() != &self->GetObject()) collect(selfBody->GetObject());

  for (auto& ref : targets) {
    Component* c = ref.Get();
    // Checked just before each call, since an earlier receiver may have destroyed or disabled this
    // one.
    if (!c || !c->IsActiveAndEnabled()) continue;
    switch (e.type) {
      case EventType::Begin:
        if (e.trigger) Engine::Guard("OnOverlapBegin", *c, [&] { c->OnOverlapBegin(*other); });
        else Engine::Guard("OnContactBegin", *c, [&] { c->OnContactBegin(contact); });
        break;
      case EventType::Stay:
        if (e.trigger) Engine::Guard("OnOverlapStay", *c, [&] { c->OnOverlapStay(*other); });
        else Engine::Guard("OnContactStay", *c, [&] { c->OnContactStay(contact); });
        break;
      case EventType::End:
        if (e.trigger) Engine::Guard("OnOverlapEnd", *c, [&] { c->OnOverlapEnd(*other); });
        else Engine::Guard("OnContactEnd", *c, [&] { c->OnContactEnd(contact); });
        break;
    }
    // A handler may have switched either collider off.
    if (!self->proxy_ || !other->proxy_) return;
  }
}

// ---- Pair rules and queries -------------------------------------------------------------------

bool PhysicsWorld::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
  const WorldObject* ia = InfoOf(a);
  const WorldObject* ib = InfoOf(b);
  if (!ia || !ib) return false;
  // Something must move: static colliders never touch each other.
  if (!ia->body && !ib->body) return false;
  // The parts and triggers of one body do not touch each other.
  if (ia->body && ia->body == ib->body) return false;
  for (const WorldObject* i : {ia, ib}) {
    if (i->body && !i->body->owner->detectCollisions_) return false;
  }
  return !Ignores(ia->layer, ib->layer);
}

// Decides whether a query may see an object. It reads the layer from the object itself, not the
// copy in the info, so a layer change counts for queries at once. Mask 5, for example, lets
// through layers 0 and 2.
bool PhysicsWorld::Accepts(const btCollisionObject* object, uint32_t mask, QueryTriggers triggers) const {
  const WorldObject* info = InfoOf(object);
  if (!info) return false;
  if (info->kind == WorldObjectKind::Trigger && triggers == QueryTriggers::Ignore) return false;
  const Component* owner = info->kind == WorldObjectKind::Body ? static_cast<const Component*>(info->body->owner)
                                                               : info->collider->owner;
  // An owner that is no longer alive is passed over even if its Bullet object is still in the
  // world.
  if (!owner->IsAlive()) return false;
  const int layer = owner->GetObject().Layer();
  return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

namespace {

// A Bullet query callback that reports only what the mask and the trigger rule let through,
// and remembers which part of a compound shape was hit.
template <class Base>
struct Filtered : Base {
  Filtered(const btVector3& from, const btVector3& to, const PhysicsWorld& w, uint32_t m, QueryTriggers t)
      : Base(from, to), world(w), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return world.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  template <class Result>
  btScalar Add(Result& r, bool normalInWorldSpace) {
    // For a child of a compound Bullet gives shape part -1 and puts the child's index in the
    // triangle field. Real triangles have another part number, and their index must not be taken
    // for a child's. Results arrive here only when closer than the last, so the final value
    // belongs to the hit that is kept.
    child = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1 ? r.m_localShapeInfo->m_triangleIndex : -1;
    return Base::addSingleResult(r, normalInWorldSpace);
  }
  const PhysicsWorld& world;
  uint32_t mask;
  QueryTriggers triggers;
  int child = -1;
};

struct RayCallback : Filtered<btCollisionWorld::ClosestRayResultCallback> {
  using Filtered::Filtered;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    return Add(r, normalInWorldSpace);
  }
};

struct SweepCallback : Filtered<btCollisionWorld::ClosestConvexResultCallback> {
  using Filtered::Filtered;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    return Add(r, normalInWorldSpace);
  }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject& s, const PhysicsWorld& w, std::span<Collider*> r, uint32_t m, QueryTriggers t)
      : self(s), world(w), results(r), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // An empty span asks whether there is anything at all, so one find is enough; otherwise the
    // search ends when the span is full.
    if (results.empty() ? found > 0 : found >= int(results.size())) return false;
    return world.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points of shapes that are near but apart; these have a positive distance
    // and do not overlap.
    if (cp.getDistance() > 0) return 0;
    // Bullet may pass the probe as either object, so the other one and its index are picked by
    // comparing.
    const bool selfFirst = w0->getCollisionObject() == &self;
    Collider* c = PhysicsWorld::ColliderOf(selfFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                           selfFirst ? index1 : index0);
    if (!c) return 0;
    if (results.empty()) {
      found = 1;
      return 0;
    }
    // A collider can give several contact points but is listed once.
    if (found >= int(results.size()) || std::find(results.begin(), results.begin() + found, c) != results.begin() + found)
      return 0;
    results[found++] = c;
    return 0;
  }
  const btCollisionObject& self;
  const PhysicsWorld& world;
  std::span<Collider*> results;
  uint32_t mask;
  QueryTriggers triggers;
  int found = 0;
};

RaycastHit MakeHit(const btVector3& point, const btVector3& normal, float distance, Collider* c) {
  RaycastHit hit;
  hit.Point = ToGlm(point);
  // A zero normal is passed on as zero, since normalizing it would divide by zero.
  hit.Normal = normal.length2() > 0 ? ToGlm(normal.normalized()) : glm::vec3(0.0f);
  hit.Distance = distance;
  hit.HitCollider = c;
  return hit;
}

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t mask,
                           QueryTriggers triggers, RaycastHit* hit) {
  const float length = glm::length(direction);
  // Written as negated comparisons so that NaN is refused along with zero and negative values.
  if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
  Sync();
  // An infinite length would give an endpoint that Bullet cannot work with.
  const float distance = std::min(maxDistance, LongestQuery);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction / length * distance);
  RayCallback cb(from, to, *this, mask, triggers);
  world_->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  Collider* c = ColliderOf(cb.m_collisionObject, cb.child);
  if (!c) return false;
  // The fraction is of the whole ray, so 0.2 of a ray of 50 is a distance of 10 in world units.
  if (hit) *hit = MakeHit(cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * distance, c);
  return true;
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                              uint32_t mask, QueryTriggers triggers, RaycastHit* hit) {
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
  Sync();
  const float distance = std::min(maxDistance, LongestQuery);
  const btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction / length * distance));
  SweepCallback cb(from.getOrigin(), to.getOrigin(), *this, mask, triggers);
  world_->convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit()) return false;
  Collider* c = ColliderOf(cb.m_hitCollisionObject, cb.child);
  if (!c) return false;
  // The distance is how far the sphere's centre travels, while the point lies on the surface that
  // was hit. A sphere of radius 1 moving toward a wall 10 away stops at about 9, with the point at
  // 10.
  if (hit) *hit = MakeHit(cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * distance, c);
  return true;
}

// Returns the number of different colliders written. With an empty span it returns 1 if anything
// overlaps and 0 if not.
int PhysicsWorld::Overlap(const btCollisionShape& shape, const btTransform& pose, std::span<Collider*> results,
                          uint32_t mask, QueryTriggers triggers) {
  Sync();
  // The probe is not added to the world, so it makes no pairs and wakes nothing.
  btCollisionObject probe;
  probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
  probe.setWorldTransform(pose);
  OverlapCallback cb(probe, *this, results, mask, triggers);
  world_->contactTest(&probe, cb);
  return cb.found;
}

}  // namespace quor::detail
