/*
 * Shows the busy overlay; the loop hangs on the intro's end, so without an intro neither plays.
 */
#include "interface/StoreProcessingView.h"

#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(StoreProcessingView);

void StoreProcessingView::ShowAnimated() {
  Show();
  if (HasSequence("Intro")) Play("Intro", [this] { if (HasSequence("WaitLoop")) Play("WaitLoop"); });
}
