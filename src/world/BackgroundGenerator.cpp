#include "world/BackgroundGenerator.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "world/MountainLayer.h"
#include "core/GameVars.h"

QUOR_COMPONENT(BackgroundGenerator);

void BackgroundGenerator::Fields(quor::FieldVisitor& f) {
  TerrainGenerator::Fields(f);
  f("BackgroundMaterial", BackgroundMaterial);
  f("HeightScale", HeightScale);
  f("Lacunarity", Lacunarity);
  f("Frequency", Frequency);
  f("Offset", Offset);
}

void BackgroundGenerator::CreateDefaultLayers() {
  const float scale = GetTransform().LocalScale().x;
  auto group = std::make_shared<LayersData>();
  group->TextureClass = TextureCustomizer::TextureClass::BackPalette;
  group->Material = BackgroundMaterial;
  auto mountain = std::make_shared<MountainLayer>();
  mountain->Lacunarity = Lacunarity;
  mountain->HeightScale = HeightScale;
  mountain->SetFrequency(Frequency);
  mountain->FrontColliders = true;
  mountain->MeshBase = -30.0f;
  mountain->MeshVerticalStep = 2.0f;
  mountain->Offset = Offset;
  mountain->HeightFactorFunc = [scale](float x) {
    const float world = scale * x;
    return world > static_cast<float>(GameVars::LoopEnd - 100) || world < -50.0f ? 0.0f : 1.0f;
  };
  group->Layers.push_back(mountain);
  Layers = {group};
}
