#pragma once

#include "interface/GuiView.h"

// A screen-recording message or its error. The game records nothing, so it is never shown.
class ReplayKitMessageView : public GuiView {};
