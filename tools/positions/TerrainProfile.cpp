/*
 * Turns the terrain generator's collider meshes into a height profile along x that can be queried
 * by range. A build collects the chunks its stretches need, sizes the cell arrays, then lets
 * worker threads cut the triangles by the depth planes and keep the highest cut per cell. The
 * queries read only those arrays, so a build has to come first, and each new build discards the
 * previous one.
 */
#include "positions/TerrainProfile.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <set>
#include <thread>

#include "world/TerrainGenerator.h"

namespace tools {

namespace {

// Lower than real terrain heights, so the first cut stored in a cell wins the max.
constexpr float Nothing = -1e9f;
constexpr int ChunkWidth = 10;
// Chunks stand at z = 2 in the generator's space, and the game-plane terrain at the origin.
constexpr float ChunkZ = 2.0f;

}  // namespace

// The result may be negative or past the end, so callers clamp or reject it.
int TerrainProfile::CellOf(float x) const { return static_cast<int>(std::floor((x - fromX_) * CellsPerUnit)); }

// The 20-unit margins hold every chunk BuildAround picks in full: the first starts less than 20
// before fromX, the last ends at most 11 past toX. For 5 to 10, fromX_ is -15 and there are 45 * 8
// + 1 = 361 cells.
void TerrainProfile::Prepare(float fromX, float toX) {
  fromX_ = std::floor(fromX) - 20.0f;
  const auto cells = static_cast<size_t>((toX + 20.0f - fromX_) * CellsPerUnit) + 1;
  top_.assign(cells, Nothing);
  built_.assign(cells, 0);
}

void TerrainProfile::Build(float fromX, float toX, const std::vector<float>& zDepths, int threads) {
  BuildAround({{fromX, toX}}, zDepths, threads);
}

void TerrainProfile::BuildAround(const std::vector<std::pair<float, float>>& stretches,
                                 const std::vector<float>& zDepths, int threads) {
  float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
  // A set, so a chunk shared by overlapping stretches is meshed once. A stretch from 25 to 31 asks
  // for chunks 1, 2 and 3.
  std::set<int> chunks;
  for (auto [a, b] : stretches) {
    lo = std::min(lo, a);
    hi = std::max(hi, b);
    // A chunk meshes one column beyond its width, so its left neighbour reaches into it.
    for (int k = static_cast<int>(std::floor(a / ChunkWidth)) - 1; k <= static_cast<int>(std::floor(b / ChunkWidth));
         ++k) {
      chunks.insert(k);
    }
  }
  Prepare(lo, hi);
  MeshChunks(std::vector<int>(chunks.begin(), chunks.end()), zDepths, threads);
}

// Workers write only to arrays of their own, so no cell needs a lock; the merge takes the maximum,
// which makes the result independent of which thread took which chunk.
void TerrainProfile::MeshChunks(const std::vector<int>& chunks, const std::vector<float>& zDepths, int threads) {
  const float fromX = fromX_;
  const size_t cells = top_.size();
  std::atomic<size_t> next{0};
  std::vector<std::vector<float>> tops(static_cast<size_t>(threads), std::vector<float>(cells, Nothing));
  std::vector<std::vector<unsigned char>> builts(static_cast<size_t>(threads), std::vector<unsigned char>(cells, 0));

  const auto worker = [&](int id) {
    // Every thread meshes with a stack of its own: a stack's layers belong to one mesher at a time.
    TerrainGenerator stack;
    stack.CreateDefaultLayers();
    auto chunk = stack.GetChunk();
    auto& top = tops[static_cast<size_t>(id)];
    auto& built = builts[static_cast<size_t>(id)];
    const auto cellOf = [&](float x) { return static_cast<long>(std::floor((x - fromX) * CellsPerUnit)); };
    for (size_t i = next++; i < chunks.size(); i = next++) {
      const int k = chunks[i];
      const float originX = static_cast<float>(k * ChunkWidth);
      chunk->GenerateTerrain(k * ChunkWidth, ChunkWidth, false);
      // Marks the chunk's span, extra column included, even where no triangle is cut: chunk 2
      // marks x from 20 up to 31.
      for (long c = cellOf(originX); c < cellOf(originX + ChunkWidth + 1); ++c) {
        if (c >= 0 && c < static_cast<long>(cells)) built[static_cast<size_t>(c)] = 1;
      }
      for (auto& group : chunk->chunkLayers) {
        const auto& mesh = *group->ColliderMesh();
        for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
          glm::vec3 v[3];
          for (int j = 0; j < 3; ++j) v[j] = mesh.Vertices[mesh.Indices[t + j]] + glm::vec3(originX, 0.0f, ChunkZ);
          for (float z : zDepths) {
            // The triangle's cut by the plane z: a segment in x and y.
            glm::vec2 points[3];
            int n = 0;
            // Each edge adds at most one point: its start if that lies on the plane, or a strict
            // crossing. A corner on the plane is thus not counted twice. With z = 0, an edge from
            // z = -1 to 3 is cut at s = 0.25.
            for (int j = 0; j < 3 && n < 3; ++j) {
              const glm::vec3 &a = v[j], &b = v[(j + 1) % 3];
              if (a.z == z) points[n++] = {a.x, a.y};
              if ((a.z < z && b.z > z) || (a.z > z && b.z < z)) {
                const float s = (z - a.z) / (b.z - a.z);
                points[n++] = {a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s};
              }
            }
            // The plane misses the triangle or touches it at a single corner.
            if (n < 2) continue;
            glm::vec2 p = points[0], q = points[1];
            for (int j = 2; j < n; ++j) {
              if (std::abs(points[j].x - p.x) > std::abs(q.x - p.x)) q = points[j];
            }
            if (p.x > q.x) std::swap(p, q);
            const long c0 = cellOf(p.x), c1 = cellOf(q.x);
            for (long c = std::max(c0, 0L); c <= std::min(c1, static_cast<long>(cells) - 1); ++c) {
              // The segment's highest point over the cell.
              const float x0 = std::max(p.x, fromX + static_cast<float>(c) / CellsPerUnit);
              const float x1 = std::min(q.x, fromX + static_cast<float>(c + 1) / CellsPerUnit);
              // A straight segment peaks at an end of the clipped span, so two samples suffice. A
              // vertical one has no slope to divide by and gives its upper end.
              const auto yAt = [&](float x) { return q.x > p.x ? p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x) : std::max(p.y, q.y); };
              top[static_cast<size_t>(c)] = std::max(top[static_cast<size_t>(c)], std::max(yAt(x0), yAt(x1)));
            }
          }
        }
      }
    }
  };
  std::vector<std::thread> pool;
  for (int id = 0; id < threads; ++id) pool.emplace_back(worker, id);
  for (auto& t : pool) t.join();
  for (size_t c = 0; c < cells; ++c) {
    for (int id = 0; id < threads; ++id) {
      top_[c] = std::max(top_[c], tops[static_cast<size_t>(id)][c]);
      built_[c] = built_[c] | builts[static_cast<size_t>(id)][c];
    }
  }
}

// Cells count whole, so a peak just outside the range but in an end cell is included. Parts
// outside the array are ignored; Covers tells whether the range was built.
float TerrainProfile::MaxOver(float x0, float x1) const {
  float best = Nothing;
  const int c0 = std::max(CellOf(x0), 0), c1 = std::min(CellOf(x1), static_cast<int>(top_.size()) - 1);
  for (int c = c0; c <= c1; ++c) best = std::max(best, top_[static_cast<size_t>(c)]);
  return best;
}

bool TerrainProfile::Covers(float x0, float x1) const {
  const int c0 = CellOf(x0), c1 = CellOf(x1);
  if (c0 < 0 || c1 >= static_cast<int>(top_.size())) return false;
  for (int c = c0; c <= c1; ++c) {
    if (!built_[static_cast<size_t>(c)]) return false;
  }
  return true;
}

}  // namespace tools
