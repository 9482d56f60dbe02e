#pragma once

#include <memory>
#include <vector>

#include "platform/render/Texture2D.h"

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "world/PrefabGenerator.h"

namespace quor {
class Object;
}

// The look of one world, on the first root object of its world scene: switches, templates
// of the generated objects (none means the game's default) and extra generators.
class WorldCustomizer : public quor::Component {
 public:
  std::shared_ptr<quor::Texture2D> FrontPalette;
  std::shared_ptr<quor::Texture2D> SkyGradient;
  std::shared_ptr<quor::Texture2D> RampGame;
  std::shared_ptr<quor::Texture2D> RampBack;
  std::shared_ptr<quor::Texture2D> RampSelf;
  std::shared_ptr<quor::Texture2D> RampMilestone;
  quor::Ref<quor::Object> Plant;
  quor::Ref<quor::Object> Float;
  quor::Ref<quor::Object> Coin;
  quor::Ref<quor::Object> Platform;
  quor::Ref<quor::Object> SmallPlant;
  bool CustomSky = false;
  bool CustomLight = false;
  bool CustomAmbient = false;
  bool HideStars = false;
  bool HideDust = false;
  float PlantAngleFactor = 1.0f;
  std::vector<quor::Ref<PrefabGenerator>> PrefabGenerators;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
};
