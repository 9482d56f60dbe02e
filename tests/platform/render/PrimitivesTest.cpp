/*
 * Checks the built-in shapes for size, centring, winding and normals, and then that they load by
 * name as shared meshes. The geometry tests call Primitives directly and need no engine, while the
 * loading test uses the engine fixture for Resources and the log.
 */
#include <gtest/gtest.h>

#include "platform/render/Primitives.h"
#include "platform/storage/Resources.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

struct PrimitiveCase {
  const char* name;
  glm::vec3 size;
};

// The array shares its name with the Primitives scope. Lookup before :: skips variables, so
// Primitives::Create still reaches the shapes while the loops below walk this table.
const PrimitiveCase Primitives[] = {
    {"Box", {1, 1, 1}},      {"Sphere", {1, 1, 1}}, {"Cylinder", {1, 2, 1}},
    {"Cone", {1, 1, 1}},     {"Capsule", {1, 2, 1}}, {"Quad", {1, 1, 0}},
};

TEST(PrimitivesTest, AreCentredAndFaceOutwards) {
  for (const PrimitiveCase& c : Primitives) {
    SCOPED_TRACE(c.name);
    auto mesh = Primitives::Create(c.name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Name, c.name);
    const Bounds b = mesh->GetBounds();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(b.Center[i], 0.0f, 1e-5f);
      EXPECT_NEAR(b.Size()[i], c.size[i], 1e-5f);
    }
    ASSERT_EQ(mesh->Normals.size(), mesh->Vertices.size());
    ASSERT_EQ(mesh->Uvs.size(), mesh->Vertices.size());
    ASSERT_GT(mesh->TriangleCount(), 0u);
    ASSERT_EQ(mesh->Indices.size() % 3, 0u);
    for (size_t t = 0; t < mesh->Indices.size(); t += 3) {
      const uint32_t i0 = mesh->Indices[t], i1 = mesh->Indices[t + 1], i2 = mesh->Indices[t + 2];
      // Checked before the indices are used, so a bad one fails the test instead of reading past
      // the vertices.
      ASSERT_LT(std::max({i0, i1, i2}), mesh->Vertices.size());
      const glm::vec3 a = mesh->Vertices[i0], bb = mesh->Vertices[i1], cc = mesh->Vertices[i2];
      const glm::vec3 face = glm::normalize(glm::cross(bb - a, cc - a));
      // Every shape is convex: a face points away from the centre (the quad's towards -z).
      const glm::vec3 outward = c.size.z == 0 ? glm::vec3(0, 0, -1) : (a + bb + cc) / 3.0f;
      EXPECT_GT(glm::dot(face, outward), 0.0f) << "triangle " << t / 3;
      EXPECT_GT(glm::dot(face, mesh->Normals[i0]), 0.0f) << "triangle " << t / 3;
    }
    for (auto& n : mesh->Normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
  }
}

TEST(PrimitivesTest, RecalculatedNormalsAgreeWithTheWinding) {
  // Terrain meshes get their normals from the winding; a flat box face keeps its own.
  Mesh box = Primitives::Box();
  const auto authored = box.Normals;
  box.RecalculateNormals();
  // For unit vectors a dot product of 1 means the same direction, so reversed winding would show
  // up as -1.
  for (size_t i = 0; i < authored.size(); ++i) EXPECT_NEAR(glm::dot(box.Normals[i], authored[i]), 1.0f, 1e-5f);
}

class PrimitivesByNameTest : public EngineTest {};

TEST_F(PrimitivesByNameTest, LoadByNameOnceAndRejectOtherNames) {
  auto a = Resources::Load<Mesh>("Sphere");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Resources::Load<Mesh>("Sphere"), a);
  EXPECT_EQ(Resources::Load<Mesh>("Teapot"), nullptr);
  EXPECT_TRUE(log.Contains("No mesh named 'Teapot'"));
}

}  // namespace
}  // namespace quor::testing
