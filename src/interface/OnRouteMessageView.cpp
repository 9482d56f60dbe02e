/*
 * Registers the view as a component; its behaviour is all GuiView's.
 */
#include "interface/OnRouteMessageView.h"

#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(OnRouteMessageView);
