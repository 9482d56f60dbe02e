#include "world/PlatformLinks.h"

Slot<PlatformLinks::View*(std::string_view)> PlatformLinks::FindView;
Slot<PlatformLinks::View*(quor::Object&)> PlatformLinks::ViewOf;
