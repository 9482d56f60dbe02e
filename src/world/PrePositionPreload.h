#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "world/PrePosition.h"

// The compact position lists read on a thread of their own while the splash shows, so the
// first scene's build finds them parsed instead of reading half a megabyte itself. The
// thread only reads and parses text; the loader takes its result on the main thread, where
// a damaged file is reported and the JSON beside it read instead.
class PrePositionPreload {
 public:
  // What reading resources/<name>.positions gave.
  struct Result {
    bool found = false;                 // the file exists
    std::shared_ptr<PrePosition> list;  // nothing when it is damaged
    std::string error;                  // why, naming the file
  };

  // The lists the game's first scene reads.
  static std::vector<std::string> StartLists();

  // Starts reading each list not already being read or taken.
  static void Start(const std::vector<std::string>& names = StartLists());
  // The read started for `name`, waiting for it to finish; nothing when none was started.
  // Each read is taken once.
  static std::optional<Result> Take(const std::string& name);

  // Reads one list here and now.
  static Result Read(const std::string& name);
  static std::string PathOf(const std::string& name) { return "resources/" + name + ".positions"; }
};
