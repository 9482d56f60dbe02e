/*
 * Builds a layer stack of one mountain layer, shaped by the Frequency and Lacunarity fields,
 * followed by the inherited floor group.
 */
#include "world/RollingTerrainGenerator.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "world/MountainLayer.h"

QUOR_COMPONENT(RollingTerrainGenerator);

void RollingTerrainGenerator::Fields(quor::FieldVisitor& f) {
  TerrainGenerator::Fields(f);
  f("Frequency", Frequency);
  f("Lacunarity", Lacunarity);
}

void RollingTerrainGenerator::CreateDefaultLayers() {
  auto ground = std::make_shared<LayersData>();
  ground->Material = TerrainMaterial;
  auto mountain = std::make_shared<MountainLayer>();
  mountain->HeightScale = 20.0f;
  mountain->SetFrequency(Frequency);
  mountain->Lacunarity = Lacunarity;
  mountain->Offset = {0.0f, -5.0f, 0.0f};
  mountain->FrontColliders = true;
  mountain->HorizontalNoiseFactor = 0.0f;
  ground->Layers.push_back(mountain);
  // Replaces the stack whole, so calling this again does not add the layers twice.
  Layers = {ground, FloorGroup()};
}
