#include "interface/MenuLinks.h"

std::function<bool()> MenuLinks::FacebookPresent;
std::function<bool()> MenuLinks::ArrivalButtonShown;

void MenuLinks::Clear() {
  FacebookPresent = {};
  ArrivalButtonShown = {};
}
