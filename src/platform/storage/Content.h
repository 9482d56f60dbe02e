#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quor {

// The game's authored data (data/): scenes, templates, resources, shaders, sounds.
// Tests may lay text over a path without touching the folder.
class Content {
 public:
  // Where the data is looked for, in order: QUOR_CONTENT_DIR from the environment when set
  // (then nothing else), else share/quor/data beside the executable's folder (an installed
  // game: bin/quor), else the source tree the game was built from.
  static std::vector<std::string> Candidates();
  // The first candidate that holds the data, or the last one tried when none does; Found
  // tells which.
  static const std::string& Root();
  static bool Found();
  static void SetRoot(std::string root);
  static std::string PathOf(const std::string& relative);
  static std::optional<std::string> Read(const std::string& relative);
  static bool Exists(const std::string& relative);
  // The files in a folder of the data, laid-over ones included, as paths like Read takes.
  static std::vector<std::string> List(const std::string& folder);
  static void SetOverlay(const std::string& relative, std::string text);
  static void ClearOverlays();
};

}  // namespace quor
