#include "platform/render/Light.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace quor {
namespace {

std::vector<Light*>& Registry() {
  static std::vector<Light*> lights;
  return lights;
}

}  // namespace

QUOR_ENGINE_COMPONENT(Light);

void Light::Fields(FieldVisitor& f) {
  Component::Fields(f);
  f("Type", Type);
  f("Color", Color);
  f("Intensity", Intensity);
}

void Light::OnEnable() {
  Component::OnEnable();
  Registry().push_back(this);
}

void Light::OnDisable() {
  std::erase(Registry(), this);
  Component::OnDisable();
}

const std::vector<Light*>& Light::AllEnabled() { return Registry(); }

}  // namespace quor
