/*
 * Only registers the component; the class adds nothing to GuiView.
 */
#include "interface/ReplayKitMessageView.h"

#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(ReplayKitMessageView);
