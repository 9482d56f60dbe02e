/*
 * Registers the Milestone component; its code is all in the header.
 */
#include "core/Milestone.h"

#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(Milestone);
