/*
 * Finds the game's data folder and answers reads, existence checks and listings from it, with
 * overlaid text taking precedence over files. The root is searched for once, on first use, and
 * kept until SetRoot replaces it. One mutex guards the overlays and the root's replacement.
 */
#include "platform/storage/Content.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/storage/Files.h"

namespace quor {
namespace {

// A folder of game data has its scenes.
bool HoldsData(const std::string& folder) { return Files::Exists(folder + "/scenes"); }

struct Root {
  std::string path;
  bool found = false;
};

Root& RootPath() {
  static Root root = [] {
    const std::vector<std::string> candidates = Content::Candidates();
    for (const std::string& folder : candidates) {
      if (HoldsData(folder)) return Root{folder, true};
    }
    // Candidates returns at least one folder on both of its paths, so back() has something to
    // return.
    return Root{candidates.back(), false};
  }();
  return root;
}

// Scene loads read data on threads of their own while tests may lay text over paths.
std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::map<std::string, std::string>& Overlays() {
  static std::map<std::string, std::string> overlays;
  return overlays;
}

}  // namespace

std::vector<std::string> Content::Candidates() {
  if (const char* env = std::getenv("QUOR_CONTENT_DIR"); env && *env) return {env};
  std::vector<std::string> out;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An executable at /opt/bin/quor gives /opt/share/quor/data.
  if (!ec) out.push_back((exe.parent_path().parent_path() / "share/quor/data").lexically_normal().string());
  out.push_back(QUOR_CONTENT_DIR);
  return out;
}

const std::string& Content::Root() { return RootPath().path; }
bool Content::Found() { return RootPath().found; }
void Content::SetRoot(std::string root) {
  std::lock_guard hold(Lock());
  RootPath() = {std::move(root), true};
}
std::string Content::PathOf(const std::string& relative) {
  std::lock_guard hold(Lock());
  return RootPath().path + "/" + relative;
}

std::optional<std::string> Content::Read(const std::string& relative) {
  {
    // The lock is let go before PathOf, which takes the same mutex; holding it across that call
    // would deadlock.
    std::lock_guard hold(Lock());
    if (auto it = Overlays().find(relative); it != Overlays().end()) return it->second;
  }
  return Files::ReadText(PathOf(relative));
}

bool Content::Exists(const std::string& relative) {
  {
    std::lock_guard hold(Lock());
    if (Overlays().count(relative) > 0) return true;
  }
  return Files::Exists(PathOf(relative));
}

std::vector<std::string> Content::List(const std::string& folder) {
  const std::string prefix = folder + "/";
  std::vector<std::string> out;
  for (const std::string& name : Files::List(PathOf(folder))) out.push_back(prefix + name);
  {
    std::lock_guard hold(Lock());
    // The map is sorted, so keys sharing the prefix stand together and the walk stops at the first
    // that differs. For "scenes", "scenes/a" is listed but "scenes/sub/b" is not, as it has a
    // further slash.
    for (auto it = Overlays().lower_bound(prefix); it != Overlays().end() && it->first.starts_with(prefix); ++it) {
      if (it->first.find('/', prefix.size()) == std::string::npos) out.push_back(it->first);
    }
  }
  // A file both on disk and laid over appears twice; sorting brings the pair together so that
  // unique can drop one.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void Content::SetOverlay(const std::string& relative, std::string text) {
  std::lock_guard hold(Lock());
  Overlays()[relative] = std::move(text);
}
void Content::ClearOverlays() {
  std::lock_guard hold(Lock());
  Overlays().clear();
}

}  // namespace quor
