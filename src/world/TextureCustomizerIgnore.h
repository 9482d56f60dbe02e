#pragma once

#include "platform/scene/Component.h"

// Keeps the renderers of its object and below out of texture customizers.
class TextureCustomizerIgnore : public quor::Component {};
