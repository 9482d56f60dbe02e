#pragma once

#include <string>

namespace quor {

// The stand-in for the device's share sheet: each share is a numbered folder under
// "shared" in the data folder holding a copy of the file and the text ("text.txt"), and a
// log line. Nothing is reported back to the game; the answer is for tests.
class ShareSheet {
 public:
  static constexpr const char* FolderName = "shared";

  // The folder the share went to; empty (logged) when the file cannot be read or copied.
  static std::string Share(const std::string& filePath, const std::string& text);
};

}  // namespace quor
