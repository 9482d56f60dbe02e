/*
 * Remembers the last colour set and passes it to the renderer at once. Without a renderer the
 * colour is still kept, so GetColor returns it.
 */
#include "interface/ColorDirector.h"

#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(ColorDirector);

void ColorDirector::SetColor(const glm::vec4& color) {
  color_ = color;
  auto* renderer = GetComponent<quor::Renderer>();
  if (!renderer) return;
  // Other overrides on the renderer (a list's clip) stay.
  quor::MaterialPropertyBlock block;
  renderer->GetPropertyBlock(block);
  block.SetColor("_Color", color);
  block.SetColor("_TintColor", color);
  renderer->SetPropertyBlock(block);
}
