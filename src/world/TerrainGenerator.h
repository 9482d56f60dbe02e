#pragma once

#include <memory>
#include <vector>

#include "core/BaseComponent.h"
#include "world/ChunkLayers.h"

// The owner of a terrain's layer stack: the game-plane terrain with mountains, cliffs and
// a floor. Subclasses build plainer stacks.
class TerrainGenerator : public BaseComponent {
 public:
  using LayersData = ChunkLayers::ChunkLayersData;

  // The meshes of one chunk: one layer group each.
  class Chunk {
   public:
    std::vector<std::unique_ptr<ChunkLayers>> chunkLayers;
    int From = 0;
    int Width = 0;

    void Initialize(quor::Object& parent);
    void GenerateTerrain(int from, int width, bool threaded);
    // Some group is still being meshed.
    bool InUse() const;
  };

  std::shared_ptr<quor::Material> FloorMaterial;
  std::shared_ptr<quor::Material> TerrainMaterial;
  // The stack, one entry per layer group; chunks share it.
  std::vector<std::shared_ptr<LayersData>> Layers;
  float baseTerrainPeriod = 300.0f;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;

  virtual void CreateDefaultLayers();
  // A chunk over the current stack (built first when there is none).
  std::unique_ptr<Chunk> GetChunk();

  // 1 where floor(x / period) is odd (-1, -3 ... included), else 0.
  static float PeriodicTerrain(float period, float x);
  // Height factors of the default stack by chunk-unit x: complementary bands of mountains
  // and cliffs, and neither before the world's start nor in its last 100 units.
  static float MountainFactor(float period, float x);
  static float CliffFactor(float period, float x);

 protected:
  // The floor group every game-plane stack ends with.
  std::shared_ptr<LayersData> FloorGroup() const;
};
