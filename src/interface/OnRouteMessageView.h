#pragma once

#include "interface/GuiView.h"

// A ship on its way. A sent ship is set down at once, so it is never shown.
class OnRouteMessageView : public GuiView {};
