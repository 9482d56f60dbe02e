#include "interface/ColorDirector.h"

#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(ColorDirector);

void ColorDirector::SetColor(const glm::vec4& color) {
  color_ = color;
  propertyBlock_.SetColor("_Color", color);
  propertyBlock_.SetColor("_TintColor", color);
  if (auto* renderer = GetComponent<quor::Renderer>()) renderer->SetPropertyBlock(propertyBlock_);
}
