/*
 * Passes each setting of a world's look to a field visitor and switches the plant template off at
 * the start. TextureCustomizer reads the palette, gradient and ramps from here, WorldGenerator the
 * extra generators.
 */
#include "world/WorldCustomizer.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(WorldCustomizer);

// A field added to the class reaches visitors only if it is listed here too.
void WorldCustomizer::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("FrontPalette", FrontPalette);
  f("SkyGradient", SkyGradient);
  f("RampGame", RampGame);
  f("RampBack", RampBack);
  f("RampSelf", RampSelf);
  f("RampMilestone", RampMilestone);
  f("Plant", Plant);
  f("Float", Float);
  f("Coin", Coin);
  f("Platform", Platform);
  f("SmallPlant", SmallPlant);
  f("CustomSky", CustomSky);
  f("CustomLight", CustomLight);
  f("CustomAmbient", CustomAmbient);
  f("HideStars", HideStars);
  f("HideDust", HideDust);
  f("PlantAngleFactor", PlantAngleFactor);
  f("PrefabGenerators", PrefabGenerators);
}

void WorldCustomizer::OnBegin() {
  // The plant template is an object of the world scene; only its clones are shown.
  if (Plant) Plant->SetActive(false);
}
