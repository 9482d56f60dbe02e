#include "world/PrePosition.h"

#include "platform/app/Log.h"
#include "platform/storage/Resources.h"
#include "world/PrePositionPreload.h"

namespace {

// The compact form when there is one (read beforehand when the splash started its read),
// else the JSON. A damaged compact form is reported and the JSON beside it read instead.
std::shared_ptr<void> LoadPrePosition(const std::string& name, std::string& error) {
  std::optional<PrePositionPreload::Result> read = PrePositionPreload::Take(name);
  if (!read) read = PrePositionPreload::Read(name);
  if (read->found) {
    if (read->list) return read->list;
    quor::Log::Error(read->error + "; reading resources/" + name + ".json instead");
  }
  return quor::RecordLoader<PrePosition>()(name, error);
}

}  // namespace

QUOR_ASSET_LOADER(PrePosition, LoadPrePosition);
