/*
 * Fits a box frame to an aspect by moving its right bones and its centre along world x. The height
 * is measured from the bones and stays as it is.
 */
#include "collection/SelfieGalleryResizeItem.h"

#include <cmath>

#include "platform/render/GuiSprite.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(SelfieGalleryResizeItem);

void SelfieGalleryResizeItem::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("EmptyBoxRightBones", EmptyBoxRightBones);
  f("EmptyBoxCenter", EmptyBoxCenter);
}

namespace {

void MoveToWorldX(quor::Object& o, float x) {
  glm::vec3 p = o.GetTransform().Position();
  p.x = x;
  o.GetTransform().SetPosition(p);
}

}  // namespace

void SelfieGalleryResizeItem::UpdateAspect(float aspect, float referenceX) {
  if (EmptyBoxRightBones.size() < 2 || !EmptyBoxRightBones[0] || !EmptyBoxRightBones[1]) return;
  // With the first two bones at y 1 and -1, aspect 1.5 and referenceX 4, the height is 2 and the
  // width 3: the bones go to x 7 and the centre to x 5.5.
  const float height = std::abs(EmptyBoxRightBones[0]->GetTransform().Position().y -
                                EmptyBoxRightBones[1]->GetTransform().Position().y);
  const float width = height * aspect;
  for (auto& bone : EmptyBoxRightBones) {
    if (bone) MoveToWorldX(*bone, referenceX + width);
  }
  quor::Object* centre = EmptyBoxCenter.Get();
  if (!centre) return;
  MoveToWorldX(*centre, referenceX + width / 2.0f);
  if (auto* sprite = centre->GetComponent<quor::GuiSprite>()) {
    const glm::vec3 scale = centre->GetTransform().LossyScale();
    // Dividing by the world scale makes the sprite span the wanted world size once scaled; a zero
    // scale leaves the size alone.
    if (scale.x != 0.0f && scale.y != 0.0f) sprite->SetSize({width / scale.x, height / scale.y});
  }
}
