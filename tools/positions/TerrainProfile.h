#pragma once

#include <vector>

namespace tools {

// The top of the game-plane terrain's collider surface along x, taken over a band of depth
// around the game plane (z = 0), as built by the terrain code itself. Each cell of 1/8 unit
// holds the highest point of any collider triangle over that cell and band.
class TerrainProfile {
 public:
  static constexpr float CellsPerUnit = 8.0f;

  // Meshes every base-terrain chunk touching [fromX, toX] on `threads` threads; zDepths are
  // the planes (world z) sampled.
  void Build(float fromX, float toX, const std::vector<float>& zDepths, int threads);
  // Only the chunks that cover the given stretches (for checks of a sample).
  void BuildAround(const std::vector<std::pair<float, float>>& stretches, const std::vector<float>& zDepths,
                   int threads);

  // The highest terrain point over [x0, x1]; a very low number where nothing was built.
  float MaxOver(float x0, float x1) const;
  bool Covers(float x0, float x1) const;

 private:
  void Prepare(float fromX, float toX);
  void MeshChunks(const std::vector<int>& chunks, const std::vector<float>& zDepths, int threads);
  int CellOf(float x) const;

  float fromX_ = 0.0f;
  std::vector<float> top_;
  std::vector<unsigned char> built_;
};

}  // namespace tools
