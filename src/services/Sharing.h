#pragma once

#include <string>

// Hands a picture and a text to the device's share sheet. Nothing comes back.
class Sharing {
 public:
  static void Share(const std::string& image, const std::string& text);
};
