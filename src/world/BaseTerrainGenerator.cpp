/*
 * Turns a stretch of x into a window of chunk indices, retires idle chunks from both ends of the
 * current run into a pool and fills the missing ends from that pool or with new chunks. Clear sets
 * up the layer stack and so comes before Generate; OnBegin calls it. Generate is then called as
 * the stretch moves, and RangeReady tells whether its window can be shown. When the floating
 * origin moves, Reoffset shifts the existing chunks while their indices stay.
 */
#include "world/BaseTerrainGenerator.h"

#include <cmath>
#include <vector>

#include "platform/app/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(BaseTerrainGenerator);

void BaseTerrainGenerator::Fields(quor::FieldVisitor& f) {
  BaseComponent::Fields(f);
  f("ChunkWidth", ChunkWidth);
  f("TerrainGenerator", TerrainGenerator);
}

void BaseTerrainGenerator::OnBegin() {
  Clear();
}

float BaseTerrainGenerator::ChunkWorldWidth() const {
  return static_cast<float>(ChunkWidth) * GetTransform().LocalScale().x;
}

// Chunk width 10 at scale 1, stretch 25 to 61 and offset 100 give d = 10, first = 2 + 10 = 12 and
// last = 7 + 10 = 17. Chunks 11 to 19 are then built, and 9 to 19 kept.
BaseTerrainGenerator::Window BaseTerrainGenerator::WindowFor(float startX, float endX, int offset) const {
  const double w = ChunkWorldWidth();
  const auto d = static_cast<int>(static_cast<double>(offset) / w);
  return {static_cast<int>(std::floor(startX / w)) + d, static_cast<int>(std::ceil(endX / w)) + d};
}

void BaseTerrainGenerator::Pool(const quor::Ref<BaseTerrainChunk>& chunk) {
  ChunkPool.push_back(chunk);
  chunk->GetObject().SetActive(false);
}

void BaseTerrainGenerator::Generate(float startX, float endX, int offset, bool threaded) {
  if (!TerrainGenerator) return;
  const Window window = WindowFor(startX, endX, offset);
  // A chunk still being built stops the trimming at its end, and idle chunks behind it stay too.
  // Removing from the ends alone keeps the run contiguous, which Current relies on.
  const auto idleAt = [](const quor::Ref<BaseTerrainChunk>& chunk) { return chunk && !chunk->InUse(); };

  // Two more chunks are kept at the front than are built, so a stretch that wavers across a chunk
  // border does not rebuild them each time.
  while (!CurrentChunks.empty() && CurrentChunks.front()->Index < window.KeepFrom() && idleAt(CurrentChunks.front())) {
    Pool(CurrentChunks.front());
    CurrentChunks.pop_front();
  }
  while (!CurrentChunks.empty() && CurrentChunks.back()->Index > window.KeepTo() && idleAt(CurrentChunks.back())) {
    Pool(CurrentChunks.back());
    CurrentChunks.pop_back();
  }

  if (CurrentChunks.empty()) {
    for (int k = window.BuildFrom(); k <= window.BuildTo(); ++k) CurrentChunks.emplace_back(MakeChunk(k, offset, threaded));
    return;
  }

  const int first = CurrentChunks.front()->Index;
  const int last = CurrentChunks.back()->Index;
  // The window jumped (a loop wrap, a camera jump) while a chunk of the old run is still
  // being built: filling the gap would make thousands of chunks. Wait until the old run
  // is idle and pooled, then build the new window afresh.
  if (last < window.KeepFrom() || first > window.KeepTo()) return;

  // The front chunks are made in ascending order and inserted as one block, so the run stays
  // sorted: with first at 11 and the window building from 8, chunks 8, 9 and 10 go in ahead of it.
  std::vector<quor::Ref<BaseTerrainChunk>> front;
  for (int k = window.BuildFrom(); k < first; ++k) front.emplace_back(MakeChunk(k, offset, threaded));
  CurrentChunks.insert(CurrentChunks.begin(), front.begin(), front.end());
  for (int k = last + 1; k <= window.BuildTo(); ++k) CurrentChunks.emplace_back(MakeChunk(k, offset, threaded));
}

BaseTerrainChunk* BaseTerrainGenerator::MakeChunk(int index, int offset, bool threaded) {
  BaseTerrainChunk* chunk = nullptr;
  // Pool entries that have gone null are thrown away until a live chunk turns up or the pool is
  // empty.
  while (!chunk && !ChunkPool.empty()) {
    chunk = ChunkPool.back().Get();
    ChunkPool.pop_back();
  }
  if (chunk) {
    chunk->GetObject().SetActive(true);
  } else {
    chunk = BaseTerrainChunk::Create(GetTransform(), *TerrainGenerator);
  }
  chunk->Index = index;
  quor::Transform& t = chunk->GetTransform();
  // The local position is absolute and scaled by the parent; the offset is then taken off in world
  // units. At scale 1, index 12 of width 10 with offset 100 sits at local 120 before the shift and
  // 20 after it.
  t.SetLocalPosition({static_cast<float>(index * ChunkWidth), 0.0f, 2.0f});
  t.Translate({static_cast<float>(-offset), 0.0f, 0.0f});
  // The span is in absolute columns, so index 12 of width 10 meshes from column 120 wherever the
  // floating origin is.
  chunk->Chunk->GenerateTerrain(index * ChunkWidth, ChunkWidth, threaded);
  return chunk;
}

BaseTerrainChunk* BaseTerrainGenerator::Current(int index) const {
  if (CurrentChunks.empty()) return nullptr;
  // The run is contiguous, so a chunk's place follows from its index.
  const int at = index - CurrentChunks.front()->Index;
  if (at < 0 || at >= static_cast<int>(CurrentChunks.size())) return nullptr;
  BaseTerrainChunk* chunk = CurrentChunks[static_cast<size_t>(at)].Get();
  return chunk && chunk->Index == index ? chunk : nullptr;
}

// Stricter than Ready about absent chunks: one missing from the build window makes this false,
// whereas Ready is true even for an empty run.
bool BaseTerrainGenerator::RangeReady(float startX, float endX, int offset) const {
  const Window window = WindowFor(startX, endX, offset);
  for (int k = window.BuildFrom(); k <= window.BuildTo(); ++k) {
    const BaseTerrainChunk* chunk = Current(k);
    if (!chunk || chunk->InUse()) return false;
  }
  return true;
}

bool BaseTerrainGenerator::Ready() const {
  for (auto& chunk : CurrentChunks) {
    if (chunk && chunk->InUse()) return false;
  }
  return true;
}

// Indices are left alone, so later calls to Generate and RangeReady need an offset raised by the
// same amount to find these chunks again.
void BaseTerrainGenerator::Reoffset(int amount) {
  for (auto& chunk : CurrentChunks) {
    if (chunk) chunk->GetTransform().Translate({static_cast<float>(-amount), 0.0f, 0.0f});
  }
}

void BaseTerrainGenerator::Clear() {
  CurrentChunks.clear();
  ChunkPool.clear();
  for (BaseTerrainChunk* chunk : GetObject().GetComponentsInChildren<BaseTerrainChunk>(true)) {
    quor::Object::Destroy(&chunk->GetObject());
  }
  // A generator already assigned is kept; the component on this object is just the fallback.
  if (!TerrainGenerator) TerrainGenerator.Reset(GetComponent<::TerrainGenerator>());
  if (!TerrainGenerator) {
    quor::Log::Error("BaseTerrainGenerator " + GetObject().Name() + " has no TerrainGenerator");
    return;
  }
  for (int i = 0; i < PrewarmedChunks; ++i) ChunkPool.emplace_back(BaseTerrainChunk::Create(GetTransform(), *TerrainGenerator));
  TerrainGenerator->CreateDefaultLayers();
}

// Flat ground at zero unless a subclass overrides it.
float BaseTerrainGenerator::HeightAt(float) const { return 0.0f; }
