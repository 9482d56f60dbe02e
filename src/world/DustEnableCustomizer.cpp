/*
 * Registers the component; its one rule, HiddenBy, is in the header.
 */
#include "world/DustEnableCustomizer.h"

#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(DustEnableCustomizer);
