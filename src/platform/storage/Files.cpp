/*
 * Reads, replaces and lists files, keeping main-thread callers in step with the writes FileWriter
 * still holds. Reads first ask for the newest queued text, while operations that need the real
 * file settle its queued writes before touching the disk. The atomic writes share one routine,
 * which the writer's own thread also reaches; off the main thread the settling returns at once, so
 * that thread never waits for itself. The data folder's path is worked out on first use and can be
 * replaced.
 */
#include "platform/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/Log.h"
#include "platform/storage/FileWriter.h"

namespace quor {
namespace {

// Read by whichever thread writes.
std::atomic<bool> failBeforeRename = false;
std::atomic<bool> failRename = false;

// One write may take less than it was given: if 60 of 100 bytes go out, the next turn sends the
// remaining 40. A call interrupted by a signal is tried again.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Syncing the folder makes the rename itself last through a crash, since the new name is an entry
// in the folder. An empty name means the current folder.
bool SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// On failure `whyNot` says what went wrong, with the file named.
bool WriteAtomicRaw(const std::string& path, const char* data, size_t size, unsigned mode, std::string& whyNot) {
  // Without this, an older text still queued for the same path could land on top of this one.
  FileWriter::Settle(path);
  whyNot.clear();
  const std::string dir = Files::Parent(path);
  if (!dir.empty()) Files::CreateDirectories(dir);
  // The temporary file sits beside its target, because a rename is atomic only within one file
  // system. mkostemp fills in the X's in place, so temp holds the real name from then on.
  std::string temp = path + ".tmp-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    whyNot = "Cannot write " + temp + ": " + std::strerror(errno);
    return false;
  }
  ::fchmod(fd, mode);  // the umask must not widen or narrow what we ask for
  // The data is synced before the rename, so the final name never points at contents that a crash
  // could still lose.
  const bool written = WriteAll(fd, data, size) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written) {
    whyNot = "Cannot write " + temp + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  // The temporary file stays behind and whyNot stays empty, which is how WriteAtomicLogged knows
  // to log nothing.
  if (failBeforeRename) return false;
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    whyNot = "Cannot replace " + path + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  SyncDirectory(dir);
  return true;
}

bool WriteAtomicLogged(const std::string& path, const char* data, size_t size, unsigned mode) {
  std::string whyNot;
  if (WriteAtomicRaw(path, data, size, mode, whyNot)) return true;
  if (!whyNot.empty()) Log::Error(whyNot);
  return false;
}

}  // namespace

std::optional<std::string> Files::ReadText(const std::string& path) {
  if (auto newest = FileWriter::Newest(path)) return newest;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::optional<std::string> Files::ReadText(const std::string& path, std::string& whyNot) {
  whyNot.clear();
  if (auto newest = FileWriter::Newest(path)) return newest;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR counts as missing too: "a/b" cannot exist when "a" is a plain file.
    if (errno != ENOENT && errno != ENOTDIR) whyNot = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      whyNot = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

std::optional<std::vector<uint8_t>> Files::ReadBytes(const std::string& path) {
  // ReadText opens the file in binary mode, so the bytes arrive unchanged, queued writes included.
  auto text = ReadText(path);
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

bool Files::WriteAtomic(const std::string& path, const std::string& data, unsigned mode) {
  return WriteAtomicLogged(path, data.data(), data.size(), mode);
}

bool Files::WriteAtomic(const std::string& path, const std::vector<uint8_t>& data, unsigned mode) {
  return WriteAtomicLogged(path, reinterpret_cast<const char*>(data.data()), data.size(), mode);
}

bool Files::WriteAtomic(const std::string& path, const std::string& data, unsigned mode, std::string& whyNot) {
  return WriteAtomicRaw(path, data.data(), data.size(), mode, whyNot);
}

bool Files::Exists(const std::string& path) {
  if (FileWriter::Newest(path)) return true;
  // Newest matches exact file paths. A folder that a queued write has yet to create is found only
  // after that write is done.
  FileWriter::Settle(path);
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool Files::Delete(const std::string& path) {
  // A write left in the queue would bring the file back after its removal. The result is false
  // both when nothing was there and when removal failed.
  FileWriter::Settle(path);
  std::error_code ec;
  return std::filesystem::remove(path, ec);
}

bool Files::Rename(const std::string& from, const std::string& to) {
  std::string whyNot;
  return Rename(from, to, whyNot);
}

bool Files::Rename(const std::string& from, const std::string& to, std::string& whyNot) {
  // Both ends are settled: the source must be on disk to be moved, and a late write to the target
  // would replace what was moved there.
  FileWriter::Settle(from);
  FileWriter::Settle(to);
  if (failRename) {
    whyNot = std::strerror(EACCES);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  whyNot = ec ? ec.message() : std::string();
  return !ec;
}

bool Files::CreateDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The error code decides, because create_directories itself returns false for a folder that
  // already exists.
  return !ec;
}

bool Files::Writable(const std::string& directory) {
  std::error_code ec;
  // Making a file in a folder takes both write and search permission on it.
  return std::filesystem::is_directory(directory, ec) && ::access(directory.c_str(), W_OK | X_OK) == 0;
}

std::vector<std::string> Files::List(const std::string& directory) {
  FileWriter::Settle(directory);
  std::vector<std::string> out;
  std::error_code ec;
  // A missing folder gives an empty list. Names of subfolders are included, without their path.
  for (auto& entry : std::filesystem::directory_iterator(directory, ec)) out.push_back(entry.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string Files::Parent(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

void Files::SetFailBeforeRenameForTesting(bool fail) { failBeforeRename = fail; }
void Files::SetFailRenameForTesting(bool fail) { failRename = fail; }

namespace {

std::string& PersistentPath() {
  static std::string path = [] {
    // A relative or empty XDG_DATA_HOME is passed over in favour of HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/') {
      return std::string(xdg) + "/quor";
    }
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/quor";
    Log::Warning("Neither XDG_DATA_HOME nor HOME is set; keeping the save under the temporary folder");
    return (std::filesystem::temp_directory_path() / "quor").string();
  }();
  return path;
}

}  // namespace

const std::string& Paths::PersistentData() { return PersistentPath(); }
// Replaces the string that PersistentData returns by reference, so references already held see the
// new path.
void Paths::SetPersistentData(std::string path) { PersistentPath() = std::move(path); }

}  // namespace quor
