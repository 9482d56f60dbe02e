#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "world/TerrainGenerator.h"

// One chunk of a terrain strip: the object "Chunk" under its generator, with one layer
// group object per group of the stack.
class BaseTerrainChunk : public quor::Component {
 public:
  int Index = 0;
  std::unique_ptr<TerrainGenerator::Chunk> Chunk;

  // Makes the chunk object under `parent` with its meshes not yet built.
  static BaseTerrainChunk* Create(quor::Transform& parent, TerrainGenerator& stack);

  // Its meshes are still being built.
  bool InUse() const { return Chunk && Chunk->InUse(); }
};
