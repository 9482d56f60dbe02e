/*
 * Defines the static slot that Find calls to look up views.
 */
#include "world/PlatformLinks.h"

Slot<PlatformLinks::View*(std::string_view)> PlatformLinks::FindView;
