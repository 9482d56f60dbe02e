/*
 * Defines the one shared slot behind the camera's visibility queries.
 */
#include "world/CameraView.h"

Slot<std::optional<std::pair<float, float>>(float)> CameraView::Stretch;
