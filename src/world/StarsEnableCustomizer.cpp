/*
 * Registers the component that answers HiddenBy with the look's HideStars flag.
 */
#include "world/StarsEnableCustomizer.h"

#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(StarsEnableCustomizer);
