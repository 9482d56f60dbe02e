/*
 * Negates the local x scale once, at begin, when the language runs right to left and the object
 * has a rect layout centred on its pivot in x.
 */
#include "interface/FlipIfRTL.h"

#include "interface/LocalizationHelper.h"
#include "platform/app/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"
#include "platform/scene/RectLayout.h"
#include "platform/scene/Transform.h"

QUOR_COMPONENT(FlipIfRTL);

void FlipIfRTL::OnBegin() {
  if (!LocalizationHelper::RTL()) return;
  const quor::RectLayout* rect = nullptr;
  for (quor::Component* c : GetObject().GetComponents<quor::Component>()) {
    if ((rect = dynamic_cast<const quor::RectLayout*>(c))) break;
  }
  if (!rect) {
    quor::Log::Error("Can't flip " + GetObject().Name() + ": it has no rect layout");
    return;
  }
  // Negative scale mirrors about the pivot: at 0.5 the rectangle stays in place, at 0 it would
  // land on the other side.
  if (rect->LayoutPivot().x != 0.5f) {
    quor::Log::Error(PivotError);
    return;
  }
  glm::vec3 scale = GetTransform().LocalScale();
  scale.x = -scale.x;
  GetTransform().SetLocalScale(scale);
}
