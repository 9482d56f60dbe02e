#include "world/BackgroundGenerator.h"

#include <algorithm>
#include <cmath>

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
  // The backdrop goes on past both ends of the world, one loop of it after another, so the
  // start and the end of the world look onto the same mountains.
  mountain->WrapStart = static_cast<int>(std::lround(static_cast<float>(GameVars::LoopStart) / scale));
  mountain->WrapPeriod = static_cast<int>(std::lround(static_cast<float>(GameVars::LoopEnd - GameVars::LoopStart) / scale));
  mountain->WrapBlend = std::min(mountain->WrapPeriod / 2, WrapBlendColumns);
  group->Layers.push_back(mountain);
  Layers = {group};
}
