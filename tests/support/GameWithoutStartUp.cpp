/*
 * Registers GameWithoutStartUp as a component, so that scene data can create it by name.
 */
#include "support/GameWithoutStartUp.h"

#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(quor::testing::GameWithoutStartUp);
