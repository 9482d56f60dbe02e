#include "collection/EventCharactersList.h"

#include <algorithm>
#include <memory>

#include "collection/Characters.h"
#include "platform/app/Log.h"
#include "platform/app/Random.h"
#include "platform/storage/Resources.h"
#include "platform/app/RunState.h"

namespace {

struct Loaded {
  std::shared_ptr<EventCharactersList> list;
};

std::shared_ptr<EventCharactersList>& Held() { return quor::RunState::Get<Loaded>().list; }

}  // namespace

EventCharactersList& EventCharactersList::Inst() {
  auto& held = Held();
  if (!held) {
    held = quor::Resources::Load<EventCharactersList>("EventCharactersList");
    if (!held) {
      quor::Log::Error("The character events could not be loaded; no event is open");
      held = std::make_shared<EventCharactersList>();
    }
  }
  return *held;
}

std::optional<std::string> EventCharactersList::GetPendingEventCharacter(std::string& arrivalShip) {
  return GetPendingEventCharacter(arrivalShip, quor::DateTime::Now());
}

std::optional<std::string> EventCharactersList::GetPendingEventCharacter(std::string& arrivalShip,
                                                                         const quor::DateTime& now) {
  arrivalShip.clear();
  for (const auto& event : Inst().list) {
    if (!event.IsOpen(now) || event.characters.empty()) continue;
    const int count = static_cast<int>(event.characters.size());
    const int start = quor::Random::Range(0, count);
    for (int i = 0; i < count; ++i) {
      const std::string& id = event.characters[(start + i) % count];
      if (Characters::IsOwned(id)) continue;
      arrivalShip = event.arrivalShip;
      return id;
    }
  }
  return std::nullopt;
}

bool EventCharactersList::Contains(const std::string& id) {
  for (const auto& event : Inst().list) {
    if (std::find(event.characters.begin(), event.characters.end(), id) != event.characters.end()) return true;
  }
  return false;
}

void EventCharactersList::Reload() {
  Held().reset();
  quor::Resources::Forget<EventCharactersList>("EventCharactersList");
}
