// Makes the authored position lists of platforms, coins and floating objects against the
// game's own terrain, checks every rule they must keep, and writes them to data/resources,
// each as JSON and beside it in the compact form the game reads (PositionListText).
//
//   build/release/quor_make_positions [--check] [--threads N] [data/resources]
//
// With --check it only reads the committed lists, checks them all and checks that each
// compact form holds what its JSON holds.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/storage/Content.h"
#include "positions/LanderFlight.h"
#include "positions/PositionLayout.h"
#include "positions/TerrainProfile.h"
#include "core/GameVars.h"
#include "world/PositionListText.h"

namespace {

// A missing file reads as an empty string, which FromJson then reports as a parse error.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes beside the target and renames at the end, so a write that breaks off leaves the old list
// whole. A failed write gives false; a failed rename throws.
bool Write(const std::filesystem::path& path, const std::string& text) {
  const auto temporary = path.string() + ".tmp";
  {
    // The enclosing block ends the stream, so the file is closed before it is renamed.
    std::ofstream out(temporary, std::ios::trunc);
    out << text;
    if (!out) return false;
  }
  std::filesystem::rename(temporary, path);
  return true;
}

// Prints the problems and gives the exit code to return from main: 0 for an empty list, otherwise
// 1.
int Report(const std::vector<std::string>& problems) {
  for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
  return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool checkOnly = false;
  // hardware_concurrency may answer 0 when it does not know, hence the lower bound of 1; the upper
  // bound is 8.
  int threads = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  std::filesystem::path out = std::filesystem::path(quor::Content::Root()) / "resources";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An argument that is no option is taken as the output directory. A thread count that is not a
    // number reads as 0 and is raised to 1.
    if (arg == "--check") checkOnly = true;
    else if (arg == "--threads" && i + 1 < argc) threads = std::max(1, std::atoi(argv[++i]));
    else out = arg;
  }

  const tools::LayoutSettings settings;
  // Made once and shared by the layout and the checks, since its constructor simulates the whole
  // family of plans.
  const tools::FlightPlanner planner(tools::FlightModel::FromProject());
  tools::TerrainProfile terrain;
  std::fprintf(stderr, "Meshing the terrain of one loop on %d threads...\n", threads);
  // Must be done before the layout or any check asks for ground heights.
  terrain.Build(static_cast<float>(GameVars::LoopStart), static_cast<float>(GameVars::LoopEnd),
                {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}, threads);

  tools::Layout layout;
  // Kept without an extension; the two helpers below add the one for each form.
  const std::filesystem::path platforms = out / "PlatformPositions", coins = out / "CoinPositions",
                              floats = out / "FloatPositions";
  const auto json = [](const std::filesystem::path& list) { return list.string() + ".json"; };
  const auto compact = [](const std::filesystem::path& list) { return list.string() + ".positions"; };
  if (checkOnly) {
    std::string error;
    // FromJson touches error only on failure, so a good list does not hide a fault in an earlier
    // one and a single test after all three is enough.
    layout.Platforms = tools::FromJson(Read(json(platforms)), error);
    layout.Coins = tools::FromJson(Read(json(coins)), error);
    layout.Floats = tools::FromJson(Read(json(floats)), error);
    if (!error.empty()) return Report({"Cannot read the lists: " + error});
    std::vector<std::string> problems;
    for (const auto& [list, points] : {std::pair{platforms, &layout.Platforms}, std::pair{coins, &layout.Coins},
                                       std::pair{floats, &layout.Floats}}) {
      const auto read = PositionListText::Parse(Read(compact(list)), compact(list), error);
      // An unreadable compact file and one with other content are told apart. The points are
      // compared exactly, so both forms must read back to the very same floats.
      if (!read) problems.push_back(error);
      else if (*read != *points) problems.push_back(compact(list) + " does not hold what " + json(list) + " holds");
    }
    if (!problems.empty()) return Report(problems);
  } else {
    std::fprintf(stderr, "Placing %d platforms...\n", settings.PlatformCount);
    std::string error;
    // On failure error is set and the layout comes back empty, so error must be tested before the
    // layout is used.
    layout = tools::MakeLayout(settings, planner, terrain, error);
    if (!error.empty()) return Report({error});
  }

  // New lists go through the same checks as committed ones, and nothing is written unless all of
  // them pass.
  std::vector<std::string> problems = tools::CheckLists(settings, planner.Model(), layout);
  // Runs only if CheckLists found nothing, and ends after the first platform with a problem. The
  // coin and float loops below go through their whole lists.
  for (size_t i = 0; problems.empty() && i < layout.Platforms.size(); ++i) {
    for (auto& p : tools::CheckPlatform(settings, planner, terrain, layout.Platforms, i)) problems.push_back(p);
  }
  for (size_t i = 0; i < layout.Coins.size(); ++i) {
    for (auto& p : tools::CheckClear("coin", settings.CoinRadius, terrain, layout.Coins, i)) problems.push_back(p);
  }
  for (size_t i = 0; i < layout.Floats.size(); ++i) {
    for (auto& p : tools::CheckClear("floating object", settings.FloatRadius, terrain, layout.Floats, i)) problems.push_back(p);
  }
  if (!problems.empty()) return Report(problems);
  std::fprintf(stderr, "%zu platforms, %zu coins, %zu floating objects: every rule holds.\n", layout.Platforms.size(),
               layout.Coins.size(), layout.Floats.size());
  // Check mode ends here, before anything on disk is touched.
  if (checkOnly) return 0;

  std::filesystem::create_directories(out);
  for (const auto& [list, points] : {std::pair{platforms, &layout.Platforms}, std::pair{coins, &layout.Coins},
                                     std::pair{floats, &layout.Floats}}) {
    // Stops at the first file that fails; the files written before it stay replaced.
    if (!Write(json(list), tools::ToJson(*points)) || !Write(compact(list), PositionListText::Format(*points))) {
      return Report({"Cannot write the lists to " + out.string()});
    }
  }
  std::fprintf(stderr, "Written to %s\n", out.string().c_str());
  return 0;
}
