#include "core/Commands.h"

#include <algorithm>
#include <charconv>

#include "collection/Selfies.h"
#include "core/GameVars.h"
#include "core/Milestones.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "platform/net/ConsoleCommands.h"
#include "platform/scene/Object.h"
#include "services/AchievementManager.h"
#include "services/GooglePlayManager.h"
#include "services/Leaderboard.h"

namespace {

using Words = std::vector<std::string>;

// Runs a command that answers nothing; the console prints nothing for it.
quor::ConsoleCommands::Command Silent(std::function<void(const Words&)> command) {
  return [command = std::move(command)](const Words& args) {
    command(args);
    return std::string();
  };
}

}  // namespace

void Commands::Register() {
  using quor::ConsoleCommands;
  ConsoleCommands::Register("setcharacter", "", Silent(&SetCharacter));
  ConsoleCommands::Register("setcombo", "", Silent(&SetCombo));
  ConsoleCommands::Register("toggleui", "", Silent(&ToggleUi));
  ConsoleCommands::Register("setplatform", "", Silent(&SetPlatform));
  ConsoleCommands::Register("setcoins", "", Silent(&SetCoins));
  ConsoleCommands::Register("showachievements", "", Silent(&ShowAchievementsUI));
  // The services' own commands.
  ConsoleCommands::Register("loginandreload", "", Silent([](const Words&) { GooglePlayManager::LoginAndReload(); }));
  ConsoleCommands::Register("reloadsplash", "", Silent([](const Words&) { GooglePlayManager::ReloadSplash(); }));
  ConsoleCommands::Register("showleaderboard", "", Silent([](const Words&) { Leaderboard::ShowLeaderboard(); }));
  ConsoleCommands::AddRoute("^/selfies/(.*)$", "(GET|HEAD)", &DownloadSelfie);
}

void Commands::ShowAchievementsUI(const Words&) {
  using Achievements::AchievementManager;
  if (AchievementManager::HasInstance()) AchievementManager::Instance().ShowAchievementUI([] {});
}

quor::ConsoleAnswer Commands::DownloadSelfie(const Words& captures, const std::string&) {
  // The path the server hands over is already decoded: "%2e%2e" arrives as "..", and no name
  // but a milestone's exact one ever reaches a file.
  const std::string name = captures.size() > 1 ? captures[1] : "";
  if (!IsMilestoneScene(name)) return quor::ConsoleAnswer::NotFound();
  const std::string path = Selfies::GetPath(name);
  if (path.empty()) return quor::ConsoleAnswer::NotFound();
  return quor::ConsoleAnswer::Download(path, "image/png", name + ".png");
}

std::optional<int32_t> Commands::FirstInt(const Words& args) {
  if (args.empty()) return std::nullopt;
  std::string_view text = args.front();
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

void Commands::SetCharacter(const Words& args) {
  if (args.empty()) return;
  SaveGame::Instance().SetCurrentCharacter(args.front());
}

void Commands::SetCombo(const Words& args) {
  if (auto value = FirstInt(args)) SaveGame::Instance().SetCombo(*value);
}

void Commands::ToggleUi(const Words&) {
  GuiViews* views = Gui::Views();
  if (!views) return;
  quor::Object& holder = views->GetObject();
  holder.SetActive(!holder.ActiveSelf());
}

void Commands::SetPlatform(const Words& args) {
  auto value = FirstInt(args);
  if (!value) return;
  // A platform outside the world would be stored with the next save and hang the next start.
  const int32_t platform = std::clamp(*value, int32_t{1}, GameVars::LastPlatform);
  SaveGame& save = SaveGame::Instance();
  save.SetLanderPlatform(platform);
  if (save.MaxLanderPlatform() < save.LanderPlatform()) save.SetMaxLanderPlatform(save.LanderPlatform());
}

void Commands::SetCoins(const Words& args) {
  if (auto value = FirstInt(args)) SaveGame::Instance().SetCoins(*value);
}

bool Commands::IsMilestoneScene(const std::string& name) {
  if (name.empty()) return false;
  const auto& list = Milestones::List();
  return std::any_of(list.begin(), list.end(), [&](const MilestoneDef& m) { return m.SceneName == name; });
}
