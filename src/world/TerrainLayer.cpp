/*
 * Turns one-dimensional noise into rows of column heights and depths, then builds triangles
 * between neighbouring rows. GenerateMesh fills heights_ first and walks the columns: where two
 * neighbours share a depth, VerticalStrip builds the front face, top edge and back cap; where they
 * differ, SideStrips builds two walls running to the rear plane. Both fetch vertices through
 * edges_, so strips that share an edge get identical corners. Rows, cache and noise are members,
 * so a layer can mesh just one chunk at a time.
 */
#include "world/TerrainLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/app/Log.h"
#include "world/MeshData.h"

namespace {

glm::vec3 Raised(glm::vec3 v, float by) {
  v.y += by;
  return v;
}

glm::vec3 AtDepth(glm::vec3 v, float z) {
  v.z = z;
  return v;
}

uint32_t Bits(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

}  // namespace

// Entries are ordered by bit pattern, and only an exact match counts. The vertex goes out by value
// because a later insert moves the entries; `make` must not call At on the same edge, or `at` goes
// stale.
template <class F>
glm::vec3 TerrainLayer::EdgeCache::Edge::At(float y, F&& make) {
  const uint32_t bits = Bits(y);
  const auto at = std::lower_bound(byHeight.begin(), byHeight.end(), bits,
                                   [](const std::pair<uint32_t, glm::vec3>& e, uint32_t b) { return e.first < b; });
  if (at != byHeight.end() && at->first == bits) return at->second;
  const glm::vec3 v = make(y);
  byHeight.insert(at, {bits, v});
  return v;
}

TerrainLayer::EdgeCache::Edge& TerrainLayer::EdgeCache::Find(float x, float z, float start, float height,
                                                             const Edge* keep) {
  const std::array<uint32_t, 4> key = {Bits(x), Bits(z), Bits(start), Bits(height)};
  for (size_t k = 0; k < edges_.size(); ++k) {
    if (used_[k] && edges_[k].key == key) return edges_[k];
  }
  const auto count = static_cast<int>(edges_.size());
  // The caller still holds a reference to `keep`, so the round-robin slot steps past it; refilling
  // it would turn the strip's left edge into its right one.
  if (&edges_[static_cast<size_t>(next_)] == keep) next_ = (next_ + 1) % count;
  const auto k = static_cast<size_t>(next_);
  next_ = (next_ + 1) % count;
  used_[k] = true;
  edges_[k].key = key;
  edges_[k].byHeight.clear();
  return edges_[k];
}

// Needed before each mesh: the key holds no noise settings, so vertices made with earlier noise
// would be found again.
void TerrainLayer::EdgeCache::Clear() { used_.fill(false); }

glm::vec3 TerrainLayer::GetVertexWithVerticalNoise(float x, float y, float z, float, float) { return {x, y, z}; }

void TerrainLayer::AddTriangle(MeshData* render, MeshData* collider, int smoothingGroup, const glm::vec3& a,
                               const glm::vec3& b, const glm::vec3& c) {
  if (render) render->AddTriangle(smoothingGroup, a, b, c);
  if (collider) {
    collider->AddTriangle(0, a, b, c);
    collider->AddTriangle(0, b, a, c);
  }
}

// Rounding up gives whole depths that can be compared with ==: with BaseDepth 3, border 0 gives 3
// and border 0.2 gives ceil(3.1) = 4.
float TerrainLayer::DepthOf(float border) const { return std::ceil(border * 0.5f + BaseDepth); }

void TerrainLayer::GenerateMesh(MeshData* render, MeshData* collider, int from, int blocks) {
  // Strip i reads rows up to i + 2, so rows beyond the last block are filled too; 500 rows allow
  // 496 blocks.
  if (blocks < 0 || blocks + 4 > Rows) {
    quor::Log::Error("A terrain layer can mesh at most " + std::to_string(Rows - 4) + " blocks, asked for " +
                     std::to_string(blocks));
    return;
  }
  FillHeights(from, blocks + 4);
  edges_.Clear();
  const auto start = static_cast<float>(from);
  for (int i = 0; i < blocks; ++i) {
    if (heights_[i].depth == heights_[i + 1].depth) VerticalStrip(render, collider, i, start);
    else SideStrips(render, collider, i, start);
  }
}

void TerrainLayer::FillHeights(int from, int count) {
  Initialize();
  const int f = from + NoiseStartX;
  const auto sample = [this](int k) {
    const float at = precision_ * (Offset.x + static_cast<float>(k));
    return static_cast<float>(terrainNoise_->GetValue(at, 0.0, 0.0));
  };
  const auto noiseAt = [&](int k) {
    if (!terrainNoise_) return 0.0f;
    if (WrapPeriod <= 0) return sample(k);
    // The second % keeps columns left of WrapStart positive: with period 100 and start 0, k = -10
    // gives 90. A blend of 20 puts that halfway through the fade, an even mix of samples 90 and
    // -10.
    const int into = ((k - WrapStart) % WrapPeriod + WrapPeriod) % WrapPeriod;
    const int fadeFrom = WrapPeriod - WrapBlend;
    if (into < fadeFrom || WrapBlend <= 0) return sample(WrapStart + into);
    // Smoothstep from this period's end to the next one's start.
    const float t = static_cast<float>(into - fadeFrom) / static_cast<float>(WrapBlend);
    const float w = t * t * (3.0f - 2.0f * t);
    return (1.0f - w) * sample(WrapStart + into) + w * sample(WrapStart + into - WrapPeriod);
  };
  float prev = noiseAt(f - 1);
  float cur = noiseAt(f);
  // Starting from the column before the first lets row 0 be flagged when the depth changes right
  // at the chunk's start.
  float level = DepthOf(prev * 0.5f + 0.5f);
  for (int r = 0; r < count; ++r) {
    const float next = noiseAt(f + r + 1);
    // A lone sample takes its left neighbour's value, so borders never make one-unit notches.
    const float v = GenerateBorders && cur != next && cur != prev ? prev : cur;
    HeightRow& row = heights_[r];
    // Scale 10, NoiseOffset 1, noise 0 and factor 1 give 5 before Offset.y. The factor gets the
    // unwrapped column, so it must repeat by itself for wrapped heights to repeat.
    row.height = std::max(HeightScale * ((NoiseOffset + v) * 0.5f) * HeightFactorFunc(static_cast<float>(f + r)) +
                              Offset.y,
                          0.0f);
    row.border = GenerateBorders ? v * 0.5f + 0.5f : 0.0f;
    row.depth = DepthOf(row.border);
    row.flag = GenerateBorders && row.depth != level ? 1.0f : 0.0f;
    level = row.depth;
    // The corrected value becomes the next left neighbour, so samples A B A come out as A A A.
    prev = v;
    cur = next;
  }
}

void TerrainLayer::VerticalStrip(MeshData* render, MeshData* collider, int i, float start) {
  const HeightRow& left = heights_[i];
  const HeightRow& right = heights_[i + 1];
  const float hL = left.height, hR = right.height, d = left.depth;
  // An edge beside a depth change sits at 1 - d, the z SideStrips uses, so face and wall share
  // that corner: for depth 3, -2 instead of -3.
  const float zL = left.flag != 0.0f ? 1.0f - d : -d;
  const float zR = right.depth == heights_[i + 2].depth ? -d : 1.0f - d;
  const auto xL = static_cast<float>(i), xR = static_cast<float>(i + 1);
  EdgeCache::Edge& leftEdge = edges_.Find(xL, zL, start, hL);
  EdgeCache::Edge& rightEdge = edges_.Find(xR, zR, start, hR, &leftEdge);
  const auto L = [&](float y) {
    return leftEdge.At(y, [&](float h) { return GetVertexWithVerticalNoise(xL, h, zL, start, hL); });
  };
  const auto R = [&](float y) {
    return rightEdge.At(y, [&](float h) { return GetVertexWithVerticalNoise(xR, h, zR, start, hR); });
  };

  // Front face, one level of MeshVerticalStep at a time.
  const float top = std::max(hL, hR);
  float a = 0.0f, c = 0.0f;
  // A side that reaches its height stays there while the other climbs: from base 0 in steps of
  // 0.5, heights 1.2 and 0.7 give levels 0.5/0.5, 1.0/0.7 and 1.2/0.7. MeshVerticalStep must be
  // above 0 for the loop to end.
  for (float b = MeshBase; b < top;) {
    const float t = b + MeshVerticalStep;
    a = std::min(t, hL);
    c = std::min(t, hR);
    AddTriangle(render, nullptr, i, L(std::min(b, a)), L(a), R(std::min(b, c)));
    AddTriangle(render, nullptr, i, R(std::min(b, c)), L(a), R(c));
    b = t;
  }
  if (FrontColliders) {
    AddTriangle(nullptr, collider, 0, L(std::min(MeshBase, a)), L(a), R(std::min(MeshBase, c)));
    AddTriangle(nullptr, collider, 0, R(std::min(MeshBase, c)), L(a), R(c));
  }

  // Raised top edge, then the back cap from it to the rear plane.
  const glm::vec3 t1 = L(a), t2 = R(c);
  // With factor 1, depth 3 and Offset.z 0, an edge at z -3 rises by 2 and one at -2 by 1.5. Factor
  // 0 leaves the edge's two triangles without area.
  const float rL = ExtendedTopFactor * (ExtendedTopHeight - (d + t1.z - Offset.z) * 0.5f);
  const float rR = ExtendedTopFactor * (ExtendedTopHeight - (d + t2.z - Offset.z) * 0.5f);
  const glm::vec3 u1 = Raised(t1, rL), u2 = Raised(t2, rR);
  AddTriangle(render, nullptr, i, t1, u1, t2);
  AddTriangle(render, nullptr, i, t2, u1, u2);
  const glm::vec3 w1(u1.x, u1.y + 0.3f, Offset.z), w2(u2.x, u2.y + 0.3f, Offset.z);
  AddTriangle(render, collider, BackCapGroup, w1, u2, u1);
  AddTriangle(render, collider, BackCapGroup, w1, w2, u2);
}

void TerrainLayer::SideStrips(MeshData* render, MeshData* collider, int i, float start) {
  const HeightRow& left = heights_[i];
  const HeightRow& right = heights_[i + 1];
  const auto xL = static_cast<float>(i), xR = static_cast<float>(i + 1);
  const float zL = 1.0f - left.depth, zR = 1.0f - right.depth;
  EdgeCache::Edge& leftEdge = edges_.Find(xL, zL, start, left.height);
  EdgeCache::Edge& rightEdge = edges_.Find(xR, zR, start, right.height, &leftEdge);
  const auto P = [&](float y) {
    return leftEdge.At(y, [&](float h) { return GetVertexWithVerticalNoise(xL, h, zL, start, left.height); });
  };
  const auto Q = [&](float y) {
    return rightEdge.At(y, [&](float h) { return GetVertexWithVerticalNoise(xR, h, zR, start, right.height); });
  };
  const auto back = [&](const glm::vec3& v) { return AtDepth(v, Offset.z); };

  float tL = 0.0f;
  // Steps of 0.5 from 0 hit the same heights as the front face's default levels, so both ask for
  // the same vertices.
  for (float e = 0.0f; e < left.height; e += 0.5f) {
    const float u = std::min(e + 0.5f, left.height);
    AddTriangle(render, collider, 0, P(u), back(P(e)), P(e));
    AddTriangle(render, collider, 0, P(u), back(P(u)), back(P(e)));
    tL = u;
  }
  float tR = 0.0f;
  for (float g = 0.0f; g < right.height; g += 0.5f) {
    const float u = std::min(g + 0.5f, right.height);
    AddTriangle(render, collider, 0, Q(g), back(Q(g)), Q(u));
    AddTriangle(render, collider, 0, back(Q(g)), back(Q(u)), Q(u));
    tR = u;
  }

  const glm::vec3 TL = P(tL), TR = Q(tR);
  // The same formula as in VerticalStrip, so the raised corners of wall and front edge meet.
  const float rL = ExtendedTopFactor * (ExtendedTopHeight - (left.depth + TL.z - Offset.z) * 0.5f);
  const float rR = ExtendedTopFactor * (ExtendedTopHeight - (right.depth + TR.z - Offset.z) * 0.5f);
  const glm::vec3 a1 = Raised(TL, rL), a2 = Raised(back(TL), rL + BackAddedHeightIncrease);
  AddTriangle(render, collider, 0, a1, back(TL), TL);
  AddTriangle(render, collider, 0, a1, a2, back(TL));
  const glm::vec3 b1 = Raised(TR, rR), b2 = Raised(back(TR), rR + BackAddedHeightIncrease);
  AddTriangle(render, collider, 0, TR, back(TR), b1);
  AddTriangle(render, collider, 0, back(TR), b2, b1);
}
