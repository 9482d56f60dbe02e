/*
 * Forwards the picture and text unchanged to the platform's share sheet.
 */
#include "services/Sharing.h"

#include "platform/services/ShareSheet.h"

void Sharing::Share(const std::string& image, const std::string& text) { quor::ShareSheet::Share(image, text); }
