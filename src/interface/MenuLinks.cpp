/*
 * Defines the link, empty at first; calling it empty throws std::bad_function_call.
 */
#include "interface/MenuLinks.h"

std::function<bool()> MenuLinks::FacebookPresent;

void MenuLinks::Clear() { FacebookPresent = {}; }
