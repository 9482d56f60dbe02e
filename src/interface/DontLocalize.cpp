/*
 * Registers the marker component, which adds no behaviour of its own.
 */
#include "interface/DontLocalize.h"

#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(DontLocalize);
