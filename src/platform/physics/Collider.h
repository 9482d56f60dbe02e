#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/math/Bounds.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/scene/Component.h"

namespace quor {

class CollisionMesh;
class Mesh;
class RigidBody;

namespace detail {
struct ColliderProxy;
class PhysicsWorld;
}  // namespace detail

// The geometry of a collider in its object's frame, before the object's scale is applied.
struct ColliderShape {
  enum class Kind { None, Box, Sphere, Capsule, Mesh };
  Kind ShapeKind = Kind::None;
  glm::vec3 Center{0.0f};
  glm::vec3 Size{1.0f};  // box
  float Radius = 0.5f;   // sphere, capsule
  float Height = 2.0f;   // capsule, from end to end
  int Direction = 1;     // capsule axis: 0 x, 1 y, 2 z
  const Mesh* MeshData = nullptr;                // mesh, its tree built by the world
  std::shared_ptr<const CollisionMesh> Tree;     // or mesh, its tree built already

  bool operator==(const ColliderShape&) const = default;
};

// A shape that takes part in physics. With a RigidBody on its object or an ancestor it is
// part of that body; otherwise it is static. A trigger reports overlaps and never pushes.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // None means the default material.
  const std::shared_ptr<PhysicMaterial>& Material() const { return material_; }
  void SetMaterial(std::shared_ptr<PhysicMaterial> material);

  // The body this collider is part of while simulated, else none.
  RigidBody* AttachedRigidBody() const;

  // The world-space box around the geometry, from the transform as it stands: also for an
  // object that is not simulated (a template).
  Bounds GetBounds() const;
  virtual ColliderShape Shape() const = 0;

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Subclasses call this after changing their geometry at run time.
  void ShapeChanged();

 private:
  friend class detail::PhysicsWorld;
  bool isTrigger_ = false;
  std::shared_ptr<PhysicMaterial> material_;
  detail::ColliderProxy* proxy_ = nullptr;
};

}  // namespace quor
