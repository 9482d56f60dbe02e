#pragma once

#include "platform/scene/Component.h"

// The base of the game's scene components (the GUI root, views, the lander, the terrain
// generators). Its wake, begin and teardown steps are the component's own overridable hooks.
class BaseComponent : public quor::Component {};
