/*
 * Builds the terrain's layer stack and the chunks that generate from it. CreateDefaultLayers fills
 * Layers with a ground group of mountain and cliff and with a floor group. GetChunk wraps each
 * group in a ChunkLayers of its own, and Chunk passes its calls on to them. The height factors
 * make mountains and cliffs take turns along x.
 */
#include "world/TerrainGenerator.h"

#include <cmath>

#include "core/GameVars.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "world/CliffLayer.h"
#include "world/FloorLayer.h"
#include "world/MountainLayer.h"

QUOR_COMPONENT(TerrainGenerator);

void TerrainGenerator::Chunk::Initialize(quor::Object& parent) {
  for (auto& layers : chunkLayers) layers->Initialize(parent);
}

void TerrainGenerator::Chunk::GenerateTerrain(int from, int width, bool threaded) {
  From = from;
  Width = width;
  for (auto& layers : chunkLayers) layers->GenerateTerrain(from, width, threaded);
}

bool TerrainGenerator::Chunk::InUse() const {
  for (auto& layers : chunkLayers) {
    if (layers->Generating()) return true;
  }
  return false;
}

void TerrainGenerator::Fields(quor::FieldVisitor& f) {
  BaseComponent::Fields(f);
  f("FloorMaterial", FloorMaterial);
  f("TerrainMaterial", TerrainMaterial);
  f("baseTerrainPeriod", baseTerrainPeriod);
}

void TerrainGenerator::OnBegin() {
  CreateDefaultLayers();
}

std::unique_ptr<TerrainGenerator::Chunk> TerrainGenerator::GetChunk() {
  // A chunk can be asked for before OnBegin has filled the stack.
  if (Layers.empty()) CreateDefaultLayers();
  auto chunk = std::make_unique<Chunk>();
  for (auto& data : Layers) chunk->chunkLayers.push_back(std::make_unique<ChunkLayers>(data));
  return chunk;
}

float TerrainGenerator::PeriodicTerrain(float period, float x) {
  // With a period of 100, x = 150 gives 1 and x = 250 gives 0; floor keeps the pattern regular
  // below zero, where -50 gives 1.
  return (static_cast<int64_t>(std::floor(x / period)) & 1) != 0 ? 1.0f : 0.0f;
}

namespace {

bool OutsideWorld(float x) { return x < 0.0f || x > static_cast<float>(GameVars::LoopEnd - 100); }

}  // namespace

float TerrainGenerator::MountainFactor(float period, float x) {
  if (OutsideWorld(x)) return 0.0f;
  // The start ramps from 0.5 at x = 0 through 0.75 at 25 towards 1 at 50.
  if (std::abs(x) < 50.0f) return (std::abs(x) / 50.0f + 1.0f) * 0.5f;
  // Shifting by one period flips the answer against CliffFactor: with a period of 100, x = 150
  // gives 0 here and 1 there.
  return PeriodicTerrain(period, x - period + 10.0f);
}

float TerrainGenerator::CliffFactor(float period, float x) {
  if (OutsideWorld(x)) return 0.0f;
  return PeriodicTerrain(period, x + 10.0f);
}

std::shared_ptr<TerrainGenerator::LayersData> TerrainGenerator::FloorGroup() const {
  auto group = std::make_shared<LayersData>();
  group->Material = FloorMaterial;
  group->ToSetTag = "Floor";
  // Three layers, each with its own NoiseStartX, grow in BaseDepth (6, 11, 16) and shrink in
  // HeightScale (2.3, 1.9, 1.5).
  for (int k = 0; k < 3; ++k) {
    auto floor = std::make_shared<FloorLayer>();
    floor->NoiseStartX = 1300 * k;
    floor->Frequency = 20.0f;
    floor->Lacunarity = 1.5f;
    floor->MeshBase = -5.0f;
    floor->MeshVerticalStep = 5.0f;
    floor->BaseDepth = 6.0f + 5.0f * static_cast<float>(k);
    floor->HeightScale = 2.3f - 0.4f * static_cast<float>(k);
    floor->FrontColliders = true;
    group->Layers.push_back(floor);
  }
  return group;
}

void TerrainGenerator::CreateDefaultLayers() {
  // Factors copy the period: the stack is read on the job thread.
  const float period = baseTerrainPeriod;

  auto ground = std::make_shared<LayersData>();
  ground->Material = TerrainMaterial;
  auto mountain = std::make_shared<MountainLayer>();
  mountain->HeightScale = 20.0f;
  mountain->SetFrequency(10.0f);
  mountain->Offset = {0.0f, -5.0f, 0.0f};
  mountain->FrontColliders = true;
  mountain->HeightFactorFunc = [period](float x) { return MountainFactor(period, x); };
  ground->Layers.push_back(mountain);

  auto cliff = std::make_shared<CliffLayer>();
  cliff->HeightScale = 4.0f;
  cliff->Displacement = 4.0f;
  cliff->Offset = {0.0f, -1.0f, 0.0f};
  cliff->HeightFactorFunc = [period](float x) { return CliffFactor(period, x); };
  ground->Layers.push_back(cliff);

  Layers = {ground, FloorGroup()};
}
