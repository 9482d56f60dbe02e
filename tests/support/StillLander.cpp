/*
 * Registers StillLander as a component so that data can name it.
 */
#include "support/StillLander.h"

#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(quor::testing::StillLander);
