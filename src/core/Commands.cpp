/*
 * Binds words typed in the developer console to handlers that change the save, switch the
 * interface or call a service, and adds one web route that serves a stored selfie. Handlers that
 * need a number share one strict parser and do nothing when it refuses the word. The milestone
 * selfie run is a routine on the job host: it loads the milestone scenes, then takes each
 * character through each milestone and steps the selfie triggers' own routines by hand. It shares
 * the save, the lander and the camera with the running game.
 */
#include "core/Commands.h"

#include <algorithm>
#include <charconv>

#include "collection/Characters.h"
#include "collection/SelfieArea.h"
#include "collection/SelfieCameraView.h"
#include "collection/SelfieTrigger.h"
#include "collection/SelfieView.h"
#include "collection/Selfies.h"
#include "core/Game.h"
#include "core/GameVars.h"
#include "core/Jobs.h"
#include "core/Milestones.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "flight/Lander.h"
#include "flight/MainCamera.h"
#include "platform/anim/Animator.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "world/BaseTerrainGenerator.h"
#include "world/WorldGenerator.h"
#include "platform/net/ConsoleCommands.h"
#include "platform/scene/Object.h"
#include "services/AchievementManager.h"
#include "services/GooglePlayManager.h"
#include "services/Leaderboard.h"

namespace {

using Words = std::vector<std::string>;

// Runs a command that answers nothing; the console prints nothing for it.
quor::ConsoleCommands::Command Silent(std::function<void(const Words&)> command) {
  // The closure owns the command, so the returned function stays usable after the parameter is
  // gone.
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
  // The lambda drops the bool that tells whether the run started, so the console gives the same
  // empty answer without a job host.
  ConsoleCommands::Register("screenshotmilestones", "",
                            Silent([](const Words& args) { ScreenshotMilestonesCommand(args); }));
  // The services' own commands.
  ConsoleCommands::Register("loginandreload", "", Silent([](const Words&) { GooglePlayManager::LoginAndReload(); }));
  ConsoleCommands::Register("reloadsplash", "", Silent([](const Words&) { GooglePlayManager::ReloadSplash(); }));
  ConsoleCommands::Register("showleaderboard", "", Silent([](const Words&) { Leaderboard::ShowLeaderboard(); }));
  // The group takes everything after "/selfies/", further slashes included, so the handler has to
  // check the name before it makes a path from it.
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
  // An empty path gets the same answer as an unknown name.
  const std::string path = Selfies::GetPath(name);
  if (path.empty()) return quor::ConsoleAnswer::NotFound();
  return quor::ConsoleAnswer::Download(path, "image/png", name + ".png");
}

// Parses the first word with from_chars, which skips no blanks, and accepts it only if the whole
// word was used: "12" gives 12, while "12x", "1.5" and a number beyond 32 bits give nothing.
// Further words are ignored.
std::optional<int32_t> Commands::FirstInt(const Words& args) {
  if (args.empty()) return std::nullopt;
  std::string_view text = args.front();
  // from_chars takes a minus sign but no plus, so a leading '+' is cut off first: "+5" gives 5.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Only stores the name. The scenes change when Game::LoadCharacterCoroutine runs, for instance at
// the next start, which reads this name from the save.
void Commands::SetCharacter(const Words& args) {
  if (args.empty()) return;
  SaveGame::Instance().SetCurrentCharacter(args.front());
}

void Commands::SetCombo(const Words& args) {
  if (auto value = FirstInt(args)) SaveGame::Instance().SetCombo(*value);
}

// Flips the holder's own flag, so a second call undoes the first.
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
  // The furthest platform is raised along with the current one, but moving back does not lower it.
  if (save.MaxLanderPlatform() < save.LanderPlatform()) save.SetMaxLanderPlatform(save.LanderPlatform());
}

void Commands::SetCoins(const Words& args) {
  if (auto value = FirstInt(args)) SaveGame::Instance().SetCoins(*value);
}

bool Commands::ScreenshotMilestonesCommand(const Words&) {
  if (!Jobs::HasInstance()) return false;
  Jobs::Instance().StartRoutine(ScreenshotMilestones());
  return true;
}

// Works in stages: reload both lists, load the milestone scenes not yet marked, wait for all of
// them, then run every character through every milestone.
quor::Routine Commands::ScreenshotMilestones() {
  Milestones::Reload();
  Characters::Reload();
  auto& scenes = quor::SceneManager::Get();
  std::vector<quor::SceneOperation> loads;
  for (MilestoneDef& m : Milestones::List()) {
    if (m.Loaded) continue;
    loads.push_back(scenes.LoadAdditive(m.SceneName));
    // Marked when the load is asked for, not when it ends, so Game's own milestone loading does
    // not ask for the same scene again meanwhile.
    m.Loaded = true;
  }
  // The loads run side by side, so waiting for them in turn takes no longer than the slowest one.
  for (const auto& load : loads) {
    while (!load.IsDone()) co_await quor::NextFrame();
  }
  // The interface camera stays off for the whole run and comes back on after the loop, also when
  // the loop breaks off for want of a Game.
  quor::Camera* guiCamera = Gui::Instance() ? Gui::Instance()->GuiCamera.Get() : nullptr;
  if (guiCamera) guiCamera->SetEnabled(false);

  // Copies: loading a character reloads nothing here, but the lists must not move under the loop.
  const std::vector<Character> roster = Characters::List();
  const std::deque<MilestoneDef> milestones = Milestones::List();
  for (const Character& character : roster) {
    if (!Game::HasInstance()) break;
    Game::Instance().LoadCharacter(character.Name);
    // LoadCharacter only starts a routine and returns nothing to wait on, so the run allows it a
    // second.
    co_await quor::Seconds(1.0);
    for (const MilestoneDef& milestone : milestones) {
      co_await TakeMilestoneSelfies(milestone);
    }
  }
  if (guiCamera) guiCamera->SetEnabled(true);
}

// Takes the milestone by value, so the routine keeps its own copy across its waits.
quor::Routine Commands::TakeMilestoneSelfies(MilestoneDef milestone) {
  if (!Game::HasInstance() || !Game::Instance().CurrentLander) co_return;
  Game& game = Game::Instance();
  Lander& lander = *game.CurrentLander;
  auto flying = [&lander] {
    if (quor::Animator* animator = lander.ModelAnimator()) animator->SetBool("flying", true);
  };
  flying();
  // Kept as references and asked again before use, because many frames pass until then; one that
  // gives null is skipped.
  std::vector<quor::Ref<SelfieTrigger>> triggers;
  if (quor::Object* root = quor::SceneManager::Get().GetByName(milestone.SceneName).FirstRoot()) {
    for (SelfieTrigger* t : root->GetComponentsInChildren<SelfieTrigger>()) triggers.emplace_back(t);
  }
  SaveGame::Instance().SetLanderPlatform(milestone.Platform);
  quor::Log::Info(std::to_string(milestone.Platform));
  lander.Reset();
  // Reoffset works from the lander's position, so it follows the reset, and the camera jumps after
  // both.
  game.Reoffset();
  if (game.MainCamera) game.MainCamera->JumpToTarget();
  lander.CustomMovement = true;
  const double start = quor::Time::RealtimeSinceStartup();
  // Needs all three: a second of real time, which slow motion does not stretch, finished base
  // terrain, and an instance of the milestone's platform.
  auto ready = [&] {
    const bool terrain = WorldGenerator::HasInstance() && WorldGenerator::Instance().BaseTerrain &&
                         WorldGenerator::Instance().BaseTerrain->Ready();
    const bool platform = WorldGenerator::HasInstance() && WorldGenerator::Instance().GetInstance(milestone.Platform);
    return quor::Time::RealtimeSinceStartup() - start >= 1.0 && terrain && platform;
  };
  while (!ready()) {
    if (game.MainCamera) game.MainCamera->JumpToTarget();
    co_await quor::NextFrame();
  }
  lander.CustomMovement = false;
  co_await quor::NextFrame();

  GuiViews* views = Gui::Views();
  for (auto& ref : triggers) {
    SelfieTrigger* trigger = ref.Get();
    if (!trigger || !views) continue;
    if (SelfieArea* area = trigger->Area.Get()) area->Hide();
    flying();
    // Stepped here instead of being started on its own, so the button can be pressed between two
    // steps and the next spot waits until this one is through.
    quor::Routine moment = trigger->SelfieMoment();
    // Driven by hand: the shutter is pressed as soon as the camera view offers it.
    while (!(views->Selfie && views->Selfie->Visible)) {
      SelfieCameraView* camera = views->SelfieCamera.Get();
      // Click is a callable that may be empty, so it is tested as well as the button.
      if (camera && camera->TakePictureButton && camera->TakePictureButton->Click) camera->TakePictureButton->Click();
      if (!moment.Step()) break;
      co_await quor::NextFrame();
    }
    // Lets the trigger's routine run to its end, hiding the picture view in each frame so that no
    // player is needed to close it.
    while (moment.Step()) {
      if (views->Selfie) views->Selfie->Hide();
      co_await quor::NextFrame();
    }
  }
}

bool Commands::IsMilestoneScene(const std::string& name) {
  if (name.empty()) return false;
  const auto& list = Milestones::List();
  return std::any_of(list.begin(), list.end(), [&](const MilestoneDef& m) { return m.SceneName == name; });
}
