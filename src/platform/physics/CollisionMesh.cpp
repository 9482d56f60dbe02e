/*
 * Turns a triangle list into a Bullet tree in one pass at construction. Build measures the
 * unscaled vertices, filters the triangles, then writes scaled vertices and builds the shape over
 * them. Both constructors share it, for signed and unsigned indices.
 */
#include "platform/physics/CollisionMesh.h"

#include "platform/physics/PhysicsWorld.h"

namespace quor {
namespace {

// b is a in the other winding: a reversed, from any of its corners.
bool Mirrors(const glm::vec3 (&a)[3], const glm::vec3 (&b)[3]) {
  for (int k = 0; k < 3; ++k) {
    // For a = (A, B, C), k = 1 matches b = (B, A, C). Positions are compared exactly, so corners
    // with different indices can match.
    if (b[0] == a[k] && b[1] == a[(k + 2) % 3] && b[2] == a[(k + 1) % 3]) return true;
  }
  return false;
}

}  // namespace

CollisionMesh::CollisionMesh(std::span<const glm::vec3> vertices, std::span<const int> indices, const glm::vec3& scale)
    : scale_(scale) {
  Build(vertices, indices);
}

CollisionMesh::CollisionMesh(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices,
                             const glm::vec3& scale)
    : scale_(scale) {
  Build(vertices, indices);
}

// Defined here because unique_ptr needs the complete CollisionTree to delete it.
CollisionMesh::~CollisionMesh() = default;

template <class Index>
void CollisionMesh::Build(std::span<const glm::vec3> vertices, std::span<const Index> indices) {
  if (!vertices.empty()) {
    glm::vec3 lo = vertices[0], hi = vertices[0];
    for (const glm::vec3& v : vertices) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
  }

  auto tree = std::make_unique<detail::CollisionTree>();
  tree->indices.reserve(indices.size());
  const size_t count = vertices.size();
  glm::vec3 last[3];
  bool hasLast = false;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    // A negative index turns into a huge size_t, so the one check against count catches it too.
    const auto i0 = static_cast<size_t>(indices[i]), i1 = static_cast<size_t>(indices[i + 1]),
               i2 = static_cast<size_t>(indices[i + 2]);
    if (i0 >= count || i1 >= count || i2 >= count) {
      ++bad_;
      continue;
    }
    const glm::vec3 corners[3] = {vertices[i0], vertices[i1], vertices[i2]};
    const bool mirror = hasLast && Mirrors(last, corners);
    // A triangle about to be dropped still becomes the last one, so in T, mirrored T, T the third
    // is dropped as well.
    std::copy(std::begin(corners), std::end(corners), std::begin(last));
    hasLast = true;
    if (mirror) continue;
    tree->indices.push_back(int(i0));
    tree->indices.push_back(int(i1));
    tree->indices.push_back(int(i2));
  }
  triangles_ = tree->indices.size() / 3;
  // tree_ stays null here, though the bounds and the bad count are already set.
  if (triangles_ == 0) return;

  // Unused vertices are kept as well, since the indices are not renumbered.
  tree->vertices.resize(count * 3);
  btScalar* out = tree->vertices.data();
  for (const glm::vec3& v : vertices) {
    const glm::vec3 w = v * scale_;
    *out++ = w.x;
    *out++ = w.y;
    *out++ = w.z;
  }
  // Bullet keeps pointers into these vectors and copies nothing, so they must be at full size by
  // now and live as long as the shape; the tree owns them all.
  tree->array = std::make_unique<btTriangleIndexVertexArray>(int(triangles_), tree->indices.data(), int(3 * sizeof(int)),
                                                             int(count), tree->vertices.data(), int(3 * sizeof(btScalar)));
  tree->shape = std::make_unique<btBvhTriangleMeshShape>(tree->array.get(), true);
  tree_ = std::move(tree);
}

}  // namespace quor
