#pragma once

#include <memory>

#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"

namespace quor {

// Triangles of a mesh; static or on a kinematic body. Either a mesh, whose tree the world
// builds again whenever the mesh's Version changes, or a collision tree built already (off
// the main thread); setting one drops the other. A mesh without triangles takes no part.
class MeshCollider : public Collider {
 public:
  const std::shared_ptr<quor::Mesh>& Mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<quor::Mesh> mesh);
  const std::shared_ptr<const CollisionMesh>& Tree() const { return tree_; }
  void SetTree(std::shared_ptr<const CollisionMesh> tree);

  ColliderShape Shape() const override;
  void Fields(FieldVisitor& f) override;

 private:
  std::shared_ptr<quor::Mesh> mesh_;
  std::shared_ptr<const CollisionMesh> tree_;
};

}  // namespace quor
