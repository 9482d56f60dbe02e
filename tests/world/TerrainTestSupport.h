#pragma once

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>

#include "platform/noise/NoiseModule.h"
#include "platform/render/Mesh.h"
#include "world/TerrainGenerator.h"
#include "world/TerrainLayer.h"

namespace quor::testing::world {

// A cheap layer whose height steps with the sample index, so every chunk's mesh differs.
class SteppedLayer : public TerrainLayer {
 public:
  class Steps : public NoiseModule {
   public:
    double GetValue(double x, double, double) const override {
      const auto k = static_cast<int64_t>(std::lround(x * 256.0));
      return static_cast<double>(((k % 7) + 7) % 7) * 0.5;
    }
  };
  SteppedLayer() {
    NoiseOffset = 0.0f;
    HeightScale = 2.0f;
    FrontColliders = true;
  }
  void Initialize() override { terrainNoise_ = std::make_unique<Steps>(); }
};

// A terrain stack of one cheap group, for tests of the chunk window.
class SteppedTerrainGenerator : public TerrainGenerator {
 public:
  void CreateDefaultLayers() override {
    auto group = std::make_shared<LayersData>();
    group->Layers.push_back(std::make_shared<SteppedLayer>());
    Layers = {group};
  }
};

// The cheapest terrain there is: a flat floor at height 0.
class FlatTerrainGenerator : public TerrainGenerator {
 public:
  void CreateDefaultLayers() override {
    auto group = std::make_shared<LayersData>();
    group->Layers.push_back(std::make_shared<TerrainLayer>());
    Layers = {group};
  }
};

// FNV-1a over a mesh's vertex bits and indices.
inline uint64_t MeshHash(const Mesh& mesh, uint64_t h = 1469598103934665603ull) {
  const auto mix = [&h](const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  };
  mix(mesh.Vertices.data(), mesh.Vertices.size() * sizeof(glm::vec3));
  mix(mesh.Indices.data(), mesh.Indices.size() * sizeof(uint32_t));
  return h;
}

// Blocks the job thread until released, so that queued meshes stay in use.
class JobGate {
 public:
  std::function<void()> Job() {
    return [this] {
      while (!open_.load(std::memory_order_acquire)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
  }
  void Open() { open_.store(true, std::memory_order_release); }

 private:
  std::atomic<bool> open_{false};
};

}  // namespace quor::testing::world
