/*
 * Registers the component that answers HiddenBy with the look's CustomSky flag.
 */
#include "world/SkyEnableCustomizer.h"

#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(SkyEnableCustomizer);
