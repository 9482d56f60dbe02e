/*
 * Keeps a shared list of lights in step with their enabled state: enabling adds a light, disabling
 * removes it, and AllEnabled reads that same list.
 */
#include "platform/render/Light.h"

#include "platform/render/EnabledList.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace quor {

using Lights = EnabledList<Light>;

QUOR_COMPONENT(Light);

void Light::Fields(FieldVisitor& f) {
  Component::Fields(f);
  f("Type", Type);
  f("Color", Color);
  f("Intensity", Intensity);
}

void Light::OnEnable() {
  Lights::Add(this);
}

void Light::OnDisable() {
  Lights::Remove(this);
}

const std::vector<Light*>& Light::AllEnabled() { return Lights::All(); }

}  // namespace quor
