#pragma once

// Re-applies the world look's palette and ramp textures to the renderers below it.
class TextureCustomizer {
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
};
