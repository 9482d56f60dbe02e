#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

// A vertex position with its smoothing group: the key of the mesh weld.
struct VertexSmoothingPair {
  glm::vec3 vertex{0.0f};
  int smoothingGroup = 0;

  // Exact comparison: only bit-equal positions (0 and -0 alike) of one group are welded.
  bool operator==(const VertexSmoothingPair& o) const {
    return vertex.x == o.vertex.x && vertex.y == o.vertex.y && vertex.z == o.vertex.z &&
           smoothingGroup == o.smoothingGroup;
  }

  struct Hash {
    size_t operator()(const VertexSmoothingPair& p) const {
      // +0.0f folds -0 into 0, so positions that compare equal hash equal.
      const auto bits = [](float v) { return static_cast<uint64_t>(std::bit_cast<uint32_t>(v + 0.0f)); };
      uint64_t h = bits(p.vertex.x);
      h = h * 0x9E3779B97F4A7C15ull ^ bits(p.vertex.y);
      h = h * 0x9E3779B97F4A7C15ull ^ bits(p.vertex.z);
      h *= 0xBF58476D1CE4E5B9ull;
      return static_cast<size_t>((h ^ (h >> 31)) + static_cast<uint64_t>(p.smoothingGroup));
    }
  };
};
