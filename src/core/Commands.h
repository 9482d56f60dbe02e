#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/MilestoneDef.h"
#include "platform/net/ConsoleCommands.h"
#include "platform/routine/Routine.h"

// The developer console's game commands: they change the save directly (no command saves; the
// change is stored with the game's next save), switch the interface off and on, and fetch a
// milestone's selfie.
class Commands {
 public:
  // Registers the commands with the console of this run.
  static void Register();

  static void SetCharacter(const std::vector<std::string>& args);
  static void SetCombo(const std::vector<std::string>& args);
  static void ToggleUi(const std::vector<std::string>& args);
  static void SetPlatform(const std::vector<std::string>& args);
  static void SetCoins(const std::vector<std::string>& args);
  static void ShowAchievementsUI(const std::vector<std::string>& args);
  // Starts the milestone selfie run on the job host; false without one.
  static bool ScreenshotMilestonesCommand(const std::vector<std::string>& args);
  // Every character takes every milestone's selfie, each stored as a player's would be.
  static quor::Routine ScreenshotMilestones();
  // One milestone for the character playing now: put on its platform, every spot's picture taken.
  static quor::Routine TakeMilestoneSelfies(MilestoneDef milestone);
  // The route "/selfies/<milestone scene>": that milestone's picture as a download, else not found.
  static quor::ConsoleAnswer DownloadSelfie(const std::vector<std::string>& captures, const std::string& method);

  // The first word as a 32-bit integer, when it is one and nothing else.
  static std::optional<int32_t> FirstInt(const std::vector<std::string>& args);
  // Whether `name` is exactly the scene name of a milestone: the only names the selfie route
  // opens a file for.
  static bool IsMilestoneScene(const std::string& name);
};
