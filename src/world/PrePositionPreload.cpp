/*
 * Reads position lists on background threads so that they are ready when the loader asks. Start
 * launches one Read per name and Take hands its result over once. The map of reads has no lock:
 * workers run only Read, which does not touch it, so Start and Take must not run at the same time.
 */
#include "world/PrePositionPreload.h"

#include <future>
#include <map>

#include "platform/app/RunState.h"
#include "platform/storage/Content.h"
#include "world/PositionListText.h"

namespace {

// The reads of this run; a read still going when the run ends is waited for.
struct State {
  std::map<std::string, std::future<PrePositionPreload::Result>> reads;
};

State& S() { return quor::RunState::Get<State>(); }

}  // namespace

std::vector<std::string> PrePositionPreload::StartLists() {
  return {"PlatformPositions", "CoinPositions", "FloatPositions"};
}

void PrePositionPreload::Start(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (S().reads.count(name)) continue;
    // The name is copied into the task, which may outlive the caller's list.
    S().reads[name] = std::async(std::launch::async, [name] { return Read(name); });
  }
}

std::optional<PrePositionPreload::Result> PrePositionPreload::Take(const std::string& name) {
  auto it = S().reads.find(name);
  if (it == S().reads.end()) return std::nullopt;
  // Waits if the read is still going. A future gives its value only once, so the entry is erased
  // and a later Take returns none.
  Result result = it->second.get();
  S().reads.erase(it);
  return result;
}

PrePositionPreload::Result PrePositionPreload::Read(const std::string& name) {
  Result result;
  const std::string path = PathOf(name);
  auto text = quor::Content::Read(path);
  // Leaving found false tells a missing file from a damaged one, which has found set and an error.
  if (!text) return result;
  result.found = true;
  auto points = PositionListText::Parse(*text, path, result.error);
  if (!points) return result;
  result.list = std::make_shared<PrePosition>();
  result.list->Values.reserve(points->size());
  for (const glm::vec3& p : *points) result.list->Values.push_back({p, true});
  return result;
}
