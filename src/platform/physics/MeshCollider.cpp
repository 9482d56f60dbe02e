/*
 * Offers a mesh or a ready-made tree as collision geometry; each setter clears the other source
 * before it calls ShapeChanged.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace quor {

QUOR_COMPONENT(MeshCollider);

void MeshCollider::SetMesh(std::shared_ptr<quor::Mesh> mesh) {
  mesh_ = std::move(mesh);
  tree_.reset();
  ShapeChanged();
}

void MeshCollider::SetTree(std::shared_ptr<const CollisionMesh> tree) {
  tree_ = std::move(tree);
  mesh_.reset();
  ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
  ColliderShape s;
  s.ShapeKind = ColliderShape::Kind::Mesh;
  // The shape only borrows the mesh, so it must not outlive the mesh's owners; the tree it
  // co-owns.
  s.MeshData = mesh_.get();
  s.Tree = tree_;
  return s;
}

void MeshCollider::Fields(FieldVisitor& f) {
  Collider::Fields(f);
  f("Mesh", mesh_);
}

}  // namespace quor
