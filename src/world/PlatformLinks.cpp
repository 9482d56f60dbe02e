#include "world/PlatformLinks.h"

std::function<PlatformLinks::View*(std::string_view)> PlatformLinks::FindView;
std::function<PlatformLinks::View*(quor::Object&)> PlatformLinks::ViewOf;
std::function<void()> PlatformLinks::ShowNewerSave;
std::function<std::optional<bool>()> PlatformLinks::FacebookSignedIn;
PlatformLinks::Sequence PlatformLinks::Sequences;
