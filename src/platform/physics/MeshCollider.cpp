#include "platform/physics/MeshCollider.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace quor {

QUOR_COMPONENT(MeshCollider);

void MeshCollider::SetMesh(std::shared_ptr<quor::Mesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
  ColliderShape s;
  s.ShapeKind = ColliderShape::Kind::Mesh;
  s.MeshData = mesh_.get();
  return s;
}

void MeshCollider::Fields(FieldVisitor& f) {
  Collider::Fields(f);
  f("Mesh", mesh_);
}

}  // namespace quor
