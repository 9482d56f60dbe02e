/*
 * Holds the catalogue in the run state: List fills it once from the asset, lookups scan it by
 * scene name, and Reload drops it so that the next List loads again.
 */
#include "core/Milestones.h"

#include <optional>

#include "platform/app/Log.h"
#include "platform/storage/Resources.h"
#include "platform/app/RunState.h"

namespace {

struct Catalogue {
  std::optional<std::deque<MilestoneDef>> list;
};

std::optional<std::deque<MilestoneDef>>& Held() { return quor::RunState::Get<Catalogue>().list; }

}  // namespace

std::deque<MilestoneDef>& Milestones::List() {
  auto& held = Held();
  if (!held) {
    auto asset = quor::Resources::Load<Milestones>("Milestones");
    if (!asset) quor::Log::Error("The milestone catalogue could not be loaded; no milestone scene will load");
    // Filled even after a failed load, so the error is logged once and not at each call.
    held.emplace();
    if (asset) held->assign(asset->SerializeList.begin(), asset->SerializeList.end());
  }
  return *held;
}

MilestoneDef& Milestones::GetOrCreateMilestoneDef(const std::string& sceneName) {
  auto& list = List();
  for (auto& def : list) {
    if (def.SceneName == sceneName) return def;
  }
  MilestoneDef def;
  def.SceneName = sceneName;
  list.push_back(def);
  return list.back();
}

void Milestones::Reload() {
  // Destroys the held entries, so references to them must not be kept across a reload.
  Held().reset();
  quor::Resources::Forget<Milestones>("Milestones");
}
