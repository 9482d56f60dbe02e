#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quor {

// Writes files on a thread of the run's own, so that a frame never waits for the disk: each
// write is atomic as Files::WriteAtomic's (temporary file, flushed, renamed). Writes go to
// disk in the order they were asked for; a write of the same files as one still waiting
// replaces it (only the newest text matters) and goes to the back of the line. On the main
// thread a read of a file with writes outstanding gets the newest text asked for, and any
// other operation of Files on such a file (or folder) first waits for them, so what was
// written reads back; the end of the run waits for them too. A failure is logged on the
// main thread, in a later frame's drain of its queue or at the next wait, whichever is first.
class FileWriter {
 public:
  struct File {
    std::string path;
    std::string data;
  };

  // Writes the files in order, stopping at the first that fails; `failure`, when not empty,
  // is logged after the reason.
  static void Write(std::vector<File> files, unsigned mode = 0644, std::string failure = {});
  static void Write(std::string path, std::string data, unsigned mode = 0644, std::string failure = {});
  // Waits for every write asked so far, then logs what failed. Main thread.
  static void Wait();
  // On the main thread, the newest text asked for `path` that is not on disk yet (a read
  // takes it instead of waiting for the disk); nothing elsewhere.
  static std::optional<std::string> Newest(const std::string& path);
  // Wait, when called on the main thread with writes outstanding to `path` or into it (a
  // folder); nothing otherwise.
  static void Settle(const std::string& path);
};

}  // namespace quor
