#pragma once

#include <deque>

#include "core/BaseComponent.h"
#include "platform/scene/Ref.h"
#include "world/BaseTerrainChunk.h"
#include "world/TerrainGenerator.h"

// Keeps a sorted, contiguous run of terrain chunks around the stretch of x it is asked for,
// recycling chunks that fall out of it through a pool. Chunk indices are absolute: they do
// not change when the floating origin moves.
class BaseTerrainGenerator : public BaseComponent {
 public:
  static constexpr int PrewarmedChunks = 20;

  // Chunk indices around a stretch: those that are built, and those kept when they exist.
  struct Window {
    int first = 0;  // floor(startX / w) + d
    int last = 0;   // ceil(endX / w) + d
    int BuildFrom() const { return first - 1; }
    int BuildTo() const { return last + 2; }
    int KeepFrom() const { return first - 3; }
    int KeepTo() const { return last + 2; }
  };

  int ChunkWidth = 10;
  std::deque<quor::Ref<BaseTerrainChunk>> ChunkPool;
  std::deque<quor::Ref<BaseTerrainChunk>> CurrentChunks;
  quor::Ref<::TerrainGenerator> TerrainGenerator;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;

  // Makes the chunks of the build window around [startX, endX] exist; offset is the
  // floating origin's.
  void Generate(float startX, float endX, int offset, bool threaded);
  // Every chunk of the build window exists and none of them is being built.
  bool RangeReady(float startX, float endX, int offset) const;
  // No current chunk is being built.
  bool Ready() const;
  // Moves the current chunks by -amount along world x; pooled ones are placed when reused.
  void Reoffset(int amount);
  void Clear();
  virtual float HeightAt(float x) const;

  Window WindowFor(float startX, float endX, int offset) const;

 private:
  float ChunkWorldWidth() const;
  void Pool(const quor::Ref<BaseTerrainChunk>& chunk);
  BaseTerrainChunk* MakeChunk(int index, int offset, bool threaded);
  BaseTerrainChunk* Current(int index) const;
};
