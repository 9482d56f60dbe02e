#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace quor {

// Directional (0): shines along its object's forward axis; the first enabled one lights
// the scene. Ambient (1): light from everywhere; enabled ambient lights add up.
enum class LightType { Directional = 0, Ambient = 1 };

class Light : public Component {
 public:
  LightType Type = LightType::Directional;
  glm::vec4 Color{1.0f};
  float Intensity = 1.0f;

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;

  // Colour times intensity.
  glm::vec4 Radiance() const { return glm::vec4(glm::vec3(Color) * Intensity, 1.0f); }

  // Every enabled light of the loaded scenes, in the order they were enabled.
  static const std::vector<Light*>& AllEnabled();
};

}  // namespace quor
