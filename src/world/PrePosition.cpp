#include "world/PrePosition.h"

#include "platform/app/Log.h"
#include "platform/storage/Content.h"
#include "platform/storage/Resources.h"
#include "world/PositionListText.h"

namespace {

// The compact form when there is one, else the JSON. A damaged compact form is reported
// and the JSON beside it read instead.
std::shared_ptr<void> LoadPrePosition(const std::string& name, std::string& error) {
  const std::string path = "resources/" + name + ".positions";
  if (auto text = quor::Content::Read(path)) {
    std::string problem;
    if (auto points = PositionListText::Parse(*text, path, problem)) {
      auto list = std::make_shared<PrePosition>();
      list->Values.reserve(points->size());
      for (const glm::vec3& p : *points) list->Values.push_back({p, true});
      return list;
    }
    quor::Log::Error(problem + "; reading resources/" + name + ".json instead");
  }
  return quor::RecordLoader<PrePosition>()(name, error);
}

}  // namespace

QUOR_ASSET_LOADER(PrePosition, LoadPrePosition);
