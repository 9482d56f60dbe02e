#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quor {

// Whole-file reads and writes. Writes are atomic: a temporary file of a name no other write
// uses is written, flushed to disk and renamed over the old one, so a crash leaves either the
// old or the new file, and two writers never share a temporary file. On the main thread a
// read sees the FileWriter's writes asked before it, and each other operation waits for them.
class Files {
 public:
  static std::optional<std::string> ReadText(const std::string& path);
  // The same, telling a missing file (nothing, `whyNot` empty) from one that exists but
  // cannot be read (nothing, `whyNot` says why).
  static std::optional<std::string> ReadText(const std::string& path, std::string& whyNot);
  static std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);
  static bool WriteAtomic(const std::string& path, const std::string& data, unsigned mode = 0644);
  static bool WriteAtomic(const std::string& path, const std::vector<uint8_t>& data, unsigned mode = 0644);
  // The same, logging nothing (for a thread other than the frame's): on failure `whyNot`
  // says why, or is empty when a test stopped the write.
  static bool WriteAtomic(const std::string& path, const std::string& data, unsigned mode, std::string& whyNot);
  static bool Exists(const std::string& path);
  static bool Delete(const std::string& path);
  static bool Rename(const std::string& from, const std::string& to);
  // The same; on failure `whyNot` says why.
  static bool Rename(const std::string& from, const std::string& to, std::string& whyNot);
  static bool CreateDirectories(const std::string& path);
  // Whether files can be made in this folder now.
  static bool Writable(const std::string& directory);
  static std::vector<std::string> List(const std::string& directory);
  static std::string Parent(const std::string& path);

  // Lets tests stop a write just before its rename, as a crash would.
  static void SetFailBeforeRenameForTesting(bool fail);
  // Lets tests make Rename fail, as on a folder that cannot be written.
  static void SetFailRenameForTesting(bool fail);
};

// Where the game keeps what it writes: $XDG_DATA_HOME/quor, else ~/.local/share/quor,
// else a folder under the temporary directory; or what --data-dir says.
class Paths {
 public:
  static const std::string& PersistentData();
  static void SetPersistentData(std::string path);
};

}  // namespace quor
