/*
 * Switches all direct children together; without a look they are shown.
 */
#include "world/ChildrenEnableCustomizer.h"

#include "platform/scene/Object.h"

void ChildrenEnableCustomizer::Apply() {
  const bool shown = !Look() || !HiddenBy(*Look());
  for (auto& child : GetObject().Children()) child->SetActive(shown);
}
