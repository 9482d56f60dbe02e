#pragma once

#include "platform/scene/Component.h"

// A marker left on objects whose texts are not translated; it does nothing.
class DontLocalize : public quor::Component {};
