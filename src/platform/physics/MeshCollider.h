#pragma once

#include <memory>

#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"

namespace quor {

// Triangles of a mesh; static or on a kinematic body. Rebuilt when the mesh's Version
// changes; a mesh without triangles takes no part.
class MeshCollider : public Collider {
 public:
  const std::shared_ptr<quor::Mesh>& Mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<quor::Mesh> mesh);

  ColliderShape Shape() const override;
  void Fields(FieldVisitor& f) override;

 private:
  std::shared_ptr<quor::Mesh> mesh_;
};

}  // namespace quor
