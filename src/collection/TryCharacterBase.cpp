/*
 * Passes the show call straight on to GuiView, adding nothing.
 */
#include "collection/TryCharacterBase.h"

void TryCharacterBase::ShowAnimated() { GuiView::ShowAnimated(); }
