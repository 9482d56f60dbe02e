/*
 * Registers RecordingView as a component, so scenes can name it.
 */
#include "RecordingView.h"

#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(quor::testing::RecordingView);
