#pragma once

#include <optional>
#include <string>

namespace quor {

// The game's authored data (data/): scenes, templates, resources, shaders, sounds.
// Tests may lay text over a path without touching the folder.
class Content {
 public:
  static const std::string& Root();
  static void SetRoot(std::string root);
  static std::string PathOf(const std::string& relative);
  static std::optional<std::string> Read(const std::string& relative);
  static bool Exists(const std::string& relative);
  static void SetOverlay(const std::string& relative, std::string text);
  static void ClearOverlays();
};

}  // namespace quor
