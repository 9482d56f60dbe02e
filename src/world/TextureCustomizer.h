#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "world/PropertyCustomizer.h"

namespace quor {
class Texture;
}

// Puts the world look's palette and ramp textures into the materials of the renderers
// below it. Renderers that shared a material before share one customised copy after.
class TextureCustomizer : public PropertyCustomizer {
 public:
  enum class TextureClass {
    FrontPalette = 0,
    BackPalette = 1,
    SkyGradient = 2,
    RampGame = 3,
    RampBack = 4,
    RampSelf = 5,
    RampMilestone = 6,
  };

  // One texture of the look into one material property.
  struct TextureCustomize {
    TextureClass Source = TextureClass::FrontPalette;
    std::string Target;
    void Fields(quor::FieldVisitor& f) {
      f("Source", Source);
      f("Target", Target);
    }
  };

  std::vector<TextureCustomize> Textures;
  std::vector<quor::Ref<quor::Renderer>> Renderers;

  // Every customised material copy made so far; it lives as long as the process.
  static std::vector<std::shared_ptr<quor::Material>>& MaterialCache();

  void Fields(quor::FieldVisitor& f) override;
  void Apply() override;

 private:
  void GatherRenderers();
  std::shared_ptr<quor::Texture> LookTexture(TextureClass source) const;
};
