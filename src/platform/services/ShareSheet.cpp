/*
 * Copies a shared file and its text into a new numbered folder, then returns that folder's path,
 * or an empty string after logging a failure.
 */
#include "platform/services/ShareSheet.h"

#include <filesystem>

#include "platform/app/Log.h"
#include "platform/storage/Files.h"

namespace quor {

std::string ShareSheet::Share(const std::string& filePath, const std::string& text) {
  const auto bytes = filePath.empty() ? std::nullopt : Files::ReadBytes(filePath);
  if (!bytes) {
    Log::Error("Share: the file " + filePath + " cannot be read");
    return {};
  }
  const std::filesystem::path root = std::filesystem::path(Paths::PersistentData()) / FolderName;
  // The root is made first so that the listing below has a folder to count.
  Files::CreateDirectories(root.string());
  // The next free number, so earlier shares stay as they were.
  size_t number = Files::List(root.string()).size() + 1;
  while (Files::Exists((root / std::to_string(number)).string())) ++number;
  // With 2 and 3 left after 1 was removed, the count suggests 3, which is taken, so this share
  // becomes 4.
  const std::filesystem::path folder = root / std::to_string(number);
  const std::string name = std::filesystem::path(filePath).filename().string();
  if (!Files::CreateDirectories(folder.string()) || !Files::WriteAtomic((folder / name).string(), *bytes) ||
      !Files::WriteAtomic((folder / "text.txt").string(), text)) {
    Log::Error("Share: cannot copy " + name + " to " + folder.string());
    return {};
  }
  Log::Info("Shared " + name + " with the text \"" + text + "\" (" + folder.string() + ")");
  return folder.string();
}

}  // namespace quor
