#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/noise/NoiseModule.h"

class MeshData;

// One noise height field of a layer group, sampled once per unit of x, and the triangles
// built from it: a stepped front face, a raised top edge, a back cap reaching the rear
// plane, and side walls where the depth changes.
class TerrainLayer {
 public:
  static constexpr int Rows = 500;
  static constexpr int BackCapGroup = 1000000;

  // One sample column of the height field.
  struct HeightRow {
    float height = 0.0f;
    float border = 0.0f;
    float depth = 0.0f;
    float flag = 0.0f;
  };

  virtual ~TerrainLayer() = default;

  bool GenerateBorders = false;
  float BaseDepth = 3.0f;
  float HeightScale = 10.0f;
  std::function<float(float)> HeightFactorFunc = [](float) { return 1.0f; };
  // Above 0: the heights repeat every WrapPeriod columns from column WrapStart on, both ways,
  // and the last WrapBlend columns of each period fade into its first ones, so the strip
  // closes into one ring without a seam.
  int WrapPeriod = 0;
  int WrapStart = 0;
  int WrapBlend = 0;
  glm::vec3 Offset{0.0f};
  int NoiseStartX = 0;
  float NoiseOffset = 1.0f;
  float MeshBase = 0.0f;
  float MeshVerticalStep = 0.5f;
  bool FrontColliders = false;
  float ExtendedTopFactor = 0.0f;
  float ExtendedTopHeight = 2.0f;
  float BackAddedHeightIncrease = 0.3f;

  // Makes the height noise anew from the layer's settings.
  virtual void Initialize() {}
  // A mesh vertex moved by the layer's noise. A layer may keep what it learnt of its noise from
  // one vertex to the next (a layer meshes on one thread at a time).
  virtual glm::vec3 GetVertexWithVerticalNoise(float x, float y, float z, float start, float height);

  // Meshes `blocks` unit columns starting at chunk-unit x `from`. Either buffer may be none.
  void GenerateMesh(MeshData* render, MeshData* collider, int from, int blocks);

  // Render triangles go in as given; collider triangles in both windings, group 0.
  static void AddTriangle(MeshData* render, MeshData* collider, int smoothingGroup, const glm::vec3& a,
                          const glm::vec3& b, const glm::vec3& c);

  const std::array<HeightRow, Rows>& Heights() const { return heights_; }

 protected:
  // The height rows for rows 0 .. count - 1 (count at most Rows).
  void FillHeights(int from, int count);
  void VerticalStrip(MeshData* render, MeshData* collider, int i, float start);
  void SideStrips(MeshData* render, MeshData* collider, int i, float start);
  float DepthOf(float border) const;

  std::array<HeightRow, Rows> heights_{};
  std::unique_ptr<quor::NoiseModule> terrainNoise_;
  float precision_ = 0.00390625f;

 private:
  // The vertices of the column edges met lately, by height. A strip's right edge is mostly
  // the next strip's left edge, a front level asks for each height up to three times, and
  // the vertex noise is the costly part of meshing. Keys are compared bit for bit, so a
  // vertex read back is the one the vertex function gives.
  class EdgeCache {
   public:
    class Edge {
     public:
      // The vertex at height y, made by `make` when it is not known yet.
      template <class F>
      glm::vec3 At(float y, F&& make);

     private:
      friend class EdgeCache;
      std::array<uint32_t, 4> key{};
      std::vector<std::pair<uint32_t, glm::vec3>> byHeight;  // ascending by the bits of y
    };
    // The edge of that key, known or new; a new one never takes the place of `keep`.
    Edge& Find(float x, float z, float start, float height, const Edge* keep = nullptr);
    void Clear();

   private:
    std::array<Edge, 4> edges_;
    std::array<bool, 4> used_{};
    int next_ = 0;
  };

  EdgeCache edges_;
};
