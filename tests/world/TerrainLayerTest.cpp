#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "platform/noise/NoiseModule.h"
#include "world/MeshData.h"
#include "world/MountainLayer.h"
#include "world/TerrainLayer.h"

namespace quor::testing::world {
namespace {

// Noise by sample index: the layers sample at x = k / 256.
class ScriptedNoise : public NoiseModule {
 public:
  explicit ScriptedNoise(std::function<float(int)> value) : value_(std::move(value)) {}
  double GetValue(double x, double, double) const override { return value_(static_cast<int>(std::lround(x * 256.0))); }

 private:
  std::function<float(int)> value_;
};

// A layer with the plain vertex function whose height is the noise value itself.
class ScriptedLayer : public TerrainLayer {
 public:
  explicit ScriptedLayer(std::function<float(int)> value) : value_(std::move(value)) {
    NoiseOffset = 0.0f;
    HeightScale = 2.0f;
  }
  void Initialize() override { terrainNoise_ = std::make_unique<ScriptedNoise>(value_); }

 private:
  std::function<float(int)> value_;
};

struct Triangle {
  glm::vec3 a, b, c;
  int group;
};

std::vector<Triangle> Triangles(const MeshData& m) {
  std::vector<Triangle> out;
  for (size_t t = 0; t < m.smoothingGroups.size(); ++t) {
    out.push_back({m.vertices[3 * t], m.vertices[3 * t + 1], m.vertices[3 * t + 2], m.smoothingGroups[t]});
  }
  return out;
}

TEST(TerrainLayerTest, FrontLevelsStepUpToTheTallerEdge) {
  ScriptedLayer layer([](int k) { return k == 0 ? 1.2f : 0.7f; });
  MeshData render;
  layer.GenerateMesh(&render, nullptr, 0, 1);
  const auto tris = Triangles(render);
  // Three levels of two triangles, the raised top, the back cap.
  ASSERT_EQ(tris.size(), 10u);
  const float levels[3][4] = {{0.0f, 0.5f, 0.0f, 0.5f}, {0.5f, 1.0f, 0.5f, 0.7f}, {1.0f, 1.2f, 0.7f, 0.7f}};
  for (int l = 0; l < 3; ++l) {
    const Triangle& lower = tris[2 * l];
    const Triangle& upper = tris[2 * l + 1];
    EXPECT_FLOAT_EQ(lower.a.y, levels[l][0]) << l;
    EXPECT_FLOAT_EQ(lower.b.y, levels[l][1]) << l;
    EXPECT_FLOAT_EQ(lower.c.y, levels[l][2]) << l;
    EXPECT_FLOAT_EQ(upper.c.y, levels[l][3]) << l;
    EXPECT_EQ(lower.a.x, 0.0f);
    EXPECT_EQ(lower.c.x, 1.0f);
    EXPECT_EQ(lower.group, 0);
  }
  // The third level is degenerate on the right edge.
  EXPECT_EQ(tris[5].a, tris[5].c);
  EXPECT_EQ(tris[8].group, TerrainLayer::BackCapGroup);
  // The back cap reaches the rear plane 0.3 above the top.
  EXPECT_EQ(tris[8].a.z, 0.0f);
  EXPECT_FLOAT_EQ(tris[8].a.y, 1.5f);
}

TEST(TerrainLayerTest, NoFrontLevelAtOrAboveBothHeightsButAColliderQuadAtZero) {
  ScriptedLayer layer([](int) { return 0.8f; });
  layer.MeshBase = 1.0f;
  layer.FrontColliders = true;
  MeshData render, collider;
  layer.GenerateMesh(&render, &collider, 0, 1);
  // Only the raised top and the back cap are drawn.
  EXPECT_EQ(render.smoothingGroups.size(), 4u);
  const auto tris = Triangles(collider);
  // Front quad (two triangles, two windings each) at height 0, then the back cap.
  ASSERT_EQ(tris.size(), 8u);
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(tris[t].a.y, 0.0f);
    EXPECT_EQ(tris[t].b.y, 0.0f);
    EXPECT_EQ(tris[t].c.y, 0.0f);
  }
}

TEST(TerrainLayerTest, BorderDepthFollowsTheCellValue) {
  const struct {
    float v;
    float depth;
  } cases[] = {{-4.0f, 6.0f}, {0.0f, 7.0f}, {4.0f, 8.0f}};
  for (const auto& c : cases) {
    ScriptedLayer layer([v = c.v](int) { return v; });
    layer.GenerateBorders = true;
    layer.BaseDepth = 6.5f;
    layer.GenerateMesh(nullptr, nullptr, 0, 3);
    for (int r = 0; r < 7; ++r) {
      EXPECT_EQ(layer.Heights()[r].depth, c.depth) << c.v;
      // Equal to the row before it, row 0 against row -1 included.
      EXPECT_EQ(layer.Heights()[r].flag, 0.0f) << c.v;
    }
  }
}

TEST(TerrainLayerTest, SideStripsWhereverTheDepthChanges) {
  // Depth 7 up to sample 4, 8 from sample 5 on: block 4 joins rows 4 and 5.
  ScriptedLayer layer([](int k) { return k < 5 ? 0.0f : 4.0f; });
  layer.GenerateBorders = true;
  layer.BaseDepth = 6.5f;
  MeshData render, collider;
  layer.GenerateMesh(&render, &collider, 0, 8);
  std::set<int> groups(render.smoothingGroups.begin(), render.smoothingGroups.end());
  for (int i = 1; i < 8; ++i) EXPECT_EQ(groups.count(i), i == 4 ? 0u : 1u) << i;
  EXPECT_EQ(layer.Heights()[5].flag, 1.0f);
  EXPECT_EQ(layer.Heights()[4].flag, 0.0f);
}

TEST(TerrainLayerTest, ALoneSampleTakesItsLeftNeighboursValue) {
  ScriptedLayer layer([](int k) { return k == 3 ? 4.0f : 0.0f; });
  layer.GenerateBorders = true;
  layer.BaseDepth = 6.5f;
  layer.GenerateMesh(nullptr, nullptr, 0, 6);
  for (int r = 0; r < 10; ++r) EXPECT_EQ(layer.Heights()[r].depth, 7.0f) << r;
}

TEST(TerrainLayerTest, HeightsNeverGoBelowZero) {
  ScriptedLayer layer([](int k) { return k % 2 ? -3.0f : 1.0f; });
  layer.GenerateMesh(nullptr, nullptr, 0, 10);
  for (int r = 0; r < 14; ++r) EXPECT_GE(layer.Heights()[r].height, 0.0f);
}

TEST(TerrainLayerTest, EveryColliderTriangleComesInBothWindings) {
  ScriptedLayer layer([](int k) { return k < 5 ? 0.5f : 3.0f; });
  layer.GenerateBorders = true;
  layer.FrontColliders = true;
  MeshData collider;
  layer.GenerateMesh(nullptr, &collider, 0, 10);
  const auto tris = Triangles(collider);
  ASSERT_FALSE(tris.empty());
  ASSERT_EQ(tris.size() % 2, 0u);
  for (size_t t = 0; t < tris.size(); t += 2) {
    EXPECT_EQ(tris[t].a, tris[t + 1].b);
    EXPECT_EQ(tris[t].b, tris[t + 1].a);
    EXPECT_EQ(tris[t].c, tris[t + 1].c);
    EXPECT_EQ(tris[t].group, 0);
  }
}

TEST(TerrainLayerTest, AMountainWithoutRaisedTopHasDegenerateTopTriangles) {
  MountainLayer mountain;
  MeshData render;
  mountain.GenerateMesh(&render, nullptr, 200, 1);
  const auto tris = Triangles(render);
  ASSERT_GE(tris.size(), 4u);
  const Triangle& top = tris[tris.size() - 4];
  // (T1, U1, T2) with U1 = T1.
  EXPECT_EQ(top.a, top.b);
  const Triangle& cap = tris[tris.size() - 2];
  EXPECT_FLOAT_EQ(cap.c.y, top.a.y);
}

TEST(MeshDataTest, WeldJoinsOnlyEqualPositionsOfOneGroup) {
  MeshData m;
  const glm::vec3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(1, 1, 0);
  m.AddTriangle(0, a, b, c);
  m.AddTriangle(0, c, b, d);                     // shares b and c with the first
  m.AddTriangle(1, c, b, d);                     // same positions, another column
  m.AddTriangle(0, glm::vec3(-0.0f, 0, 0), b, c);  // -0 equals 0
  m.AddTriangle(0, glm::vec3(1e-7f, 0, 0), b, c);  // close is not equal
  m.MergeVertices();
  EXPECT_EQ(m.vertices.size(), 15u);  // never compacted
  const std::vector<int> expected = {0, 1, 2, 2, 1, 5, 6, 7, 8, 0, 1, 2, 12, 1, 2};
  EXPECT_EQ(m.indices, expected);
}

TEST(MeshDataTest, ClearKeepsCapacity) {
  MeshData m;
  for (int i = 0; i < 5000; ++i) m.AddTriangle(i, glm::vec3(i), glm::vec3(i + 1), glm::vec3(i + 2));
  const size_t capacity = m.vertices.capacity();
  m.Clear();
  EXPECT_EQ(m.currentIndex, 0);
  EXPECT_TRUE(m.vertices.empty());
  EXPECT_EQ(m.vertices.capacity(), capacity);
}

}  // namespace
}  // namespace quor::testing::world
