#pragma once

#include "interface/GuiView.h"

// The first screen-recording message. The game records nothing, so it is never shown.
class ReplayKitFirstMessageView : public GuiView {};
