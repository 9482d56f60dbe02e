#include "platform/storage/Content.h"

#include <cstdlib>
#include <map>

#include "platform/storage/Files.h"

namespace quor {
namespace {

std::string& RootPath() {
  static std::string root = [] {
    if (const char* env = std::getenv("QUOR_CONTENT_DIR"); env && *env) return std::string(env);
    return std::string(QUOR_CONTENT_DIR);
  }();
  return root;
}

std::map<std::string, std::string>& Overlays() {
  static std::map<std::string, std::string> overlays;
  return overlays;
}

}  // namespace

const std::string& Content::Root() { return RootPath(); }
void Content::SetRoot(std::string root) { RootPath() = std::move(root); }
std::string Content::PathOf(const std::string& relative) { return RootPath() + "/" + relative; }

std::optional<std::string> Content::Read(const std::string& relative) {
  if (auto it = Overlays().find(relative); it != Overlays().end()) return it->second;
  return Files::ReadText(PathOf(relative));
}

bool Content::Exists(const std::string& relative) {
  return Overlays().count(relative) > 0 || Files::Exists(PathOf(relative));
}

void Content::SetOverlay(const std::string& relative, std::string text) { Overlays()[relative] = std::move(text); }
void Content::ClearOverlays() { Overlays().clear(); }

}  // namespace quor
