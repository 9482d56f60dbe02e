/*
 * Answers questions about the roster from a cache kept in the run state: the loaded asset, and a
 * separate list of copies of its enabled characters. Lookups and counts go through that list,
 * while ownership is asked of the save each time and so is never stale here.
 */
#include "collection/Characters.h"

#include <algorithm>
#include <optional>

#include "core/SaveGame.h"
#include "platform/app/Log.h"
#include "platform/storage/Resources.h"
#include "platform/app/RunState.h"
#include "platform/text/Localization.h"

namespace {

struct Cache {
  std::shared_ptr<Characters> asset;
  std::optional<std::vector<Character>> list;
  std::function<std::string(const std::string&)> translate;
};

Cache& C() { return quor::RunState::Get<Cache>(); }

}  // namespace

Characters& Characters::Instance() {
  Cache& c = C();
  if (!c.asset) {
    c.asset = quor::Resources::Load<Characters>("Characters");
    if (!c.asset) {
      quor::Log::Error("The character roster could not be loaded; playing with an empty roster");
      c.asset = std::make_shared<Characters>();
    }
  }
  return *c.asset;
}

const std::vector<Character>& Characters::List() {
  Cache& c = C();
  if (!c.list) {
    std::vector<Character> enabled;
    for (const auto& ch : Instance().SerializeList) {
      if (ch.Enabled) enabled.push_back(ch);
    }
    c.list = std::move(enabled);
  }
  return *c.list;
}

std::vector<Character> Characters::PendingList() {
  std::vector<Character> out;
  for (const auto& ch : List()) {
    if (!IsOwned(ch.Name)) out.push_back(ch);
  }
  return out;
}

const Character* Characters::ByName(const std::string& id) {
  for (const auto& ch : List()) {
    if (ch.Name == id) return &ch;
  }
  return nullptr;
}

// Compares with the asset's two ids directly, so a disabled character can still count as special.
bool Characters::IsSpecial(const std::string& id) {
  const Characters& r = Instance();
  return id == r.DoubleCoinCharacter || id == r.InstantArrivalCharacter;
}

int32_t Characters::OwnedCount() {
  const auto& list = List();
  return static_cast<int32_t>(std::count_if(list.begin(), list.end(), [](const Character& ch) { return IsOwned(ch.Name); }));
}

int32_t Characters::Total() { return static_cast<int32_t>(List().size()); }

// The list holds its own copies, so both it and the asset must go or the old characters would stay
// in use. References from List and pointers from ByName must not be kept across this call; the
// translator stays set.
void Characters::Reload() {
  C().asset.reset();
  C().list.reset();
  quor::Resources::Forget<Characters>("Characters");
}

bool Characters::IsOwned(const std::string& id) { return SaveGame::Instance().CharacterOwned(id); }
void Characters::SetTranslator(std::function<std::string(const std::string&)> translate) {
  C().translate = std::move(translate);
}
std::string Characters::Translate(const std::string& term) {
  // A translator that is set has the final word, even with an empty answer; otherwise an unknown
  // term gives an empty string.
  if (C().translate) return C().translate(term);
  const quor::Localization* localization = quor::Localization::Instance();
  if (!localization) return {};
  return localization->Translation(term, false).value_or(std::string{});
}
