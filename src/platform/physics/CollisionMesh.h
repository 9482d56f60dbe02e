#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include <glm/glm.hpp>

#include "platform/math/Bounds.h"

namespace quor {

namespace detail {
struct CollisionTree;
}

// The collision tree of a triangle mesh, built on whichever thread makes it, so that code
// making meshes off the frame (terrain, on the job thread) builds the tree there too and a
// MeshCollider on the main thread only adds it to the world. The tree holds the vertices
// multiplied by `scale`, the lossy scale of the object it is made for; on an object of
// another scale it is scaled again.
//
// Triangles are two-sided, so a triangle that repeats the one before it in the other
// winding adds nothing and is left out.
class CollisionMesh {
 public:
  CollisionMesh(std::span<const glm::vec3> vertices, std::span<const int> indices,
                const glm::vec3& scale = glm::vec3(1.0f));
  CollisionMesh(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices,
                const glm::vec3& scale = glm::vec3(1.0f));
  ~CollisionMesh();
  CollisionMesh(const CollisionMesh&) = delete;
  CollisionMesh& operator=(const CollisionMesh&) = delete;

  size_t TriangleCount() const { return triangles_; }
  // Triangles left out because an index lies past the vertices.
  size_t BadTriangles() const { return bad_; }
  const glm::vec3& Scale() const { return scale_; }
  // Around the vertices as given, before the scale.
  const Bounds& LocalBounds() const { return bounds_; }
  // Bullet's side; none when no triangle is left.
  detail::CollisionTree* Tree() const { return tree_.get(); }

 private:
  template <class Index>
  void Build(std::span<const glm::vec3> vertices, std::span<const Index> indices);

  std::unique_ptr<detail::CollisionTree> tree_;
  glm::vec3 scale_;
  Bounds bounds_;
  size_t triangles_ = 0;
  size_t bad_ = 0;
};

}  // namespace quor
