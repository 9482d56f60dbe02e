// Flies the real game headless with the planning autopilot from a fresh save, platform after
// platform, and reports how the flights went: landings, crashes by cause, search times, the
// farthest platform, and a hash of the game's state after each landing (the same seed gives
// the same hashes). Run through scripts/soak.
//
// With --hitch-ms MS it also lists every frame that took longer than MS milliseconds of wall
// time, with what happened in it (scene loads, launches, landings, crashes, pickups, character
// switches, the autopilot's own search) and its span on the monotonic clock, so that a
// profile taken with `perf record -k mono` can be cut into those frames.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "collection/Characters.h"
#include "core/Game.h"
#include "interface/Gui.h"
#include "interface/GuiView.h"
#include "interface/GuiViews.h"
#include "core/GameTime.h"
#include "core/GameVars.h"
#include "core/SaveDocument.h"
#include "core/SaveGame.h"
#include "flight/AutoLander.h"
#include "flight/AutoLander2.h"
#include "flight/Autopilots.h"
#include "flight/Lander.h"
#include "flight/Trajectory.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/engine/Engine.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "world/WorldGenerator.h"

namespace {

struct Options {
  long platforms = 30;
  uint64_t seed = 0;
  std::string dataDir;
  bool verbose = false;
  // Where to write the plans of the flights that landed on the next platform, as a FlightPlans asset.
  std::string record;
  // Below this landing rate (in percent) the soak fails.
  double minimumRate = 0.0;
  // The platform the soak starts from (a fresh save starts on 1).
  int from = 1;
  // Frames above this many milliseconds are listed (0: none).
  double hitchMs = 0.0;
  // Every this many landings the next character of the roster is flown (0: never).
  int switchEvery = 0;
};

// One frame's wall time and what happened in it.
struct FrameRecord {
  long frame = 0;
  double startSeconds = 0.0;  // on the monotonic clock
  double ms = 0.0;
  double searchMs = 0.0;
  std::vector<std::string> events;
};

double MonotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Crashes on one platform after which the soak leaves it behind.
constexpr int GiveUpAfter = 5;
// Seconds in flight after which a flight counts as lost.
constexpr double LostAfter = 120.0;
constexpr int FramesPerSecond = 60;

uint64_t Fnv(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
  return h;
}

template <class T>
uint64_t Mix(uint64_t h, const T& value) {
  return Fnv(h, &value, sizeof value);
}

// Keys of the save document that hold wall-clock times, which differ from run to run.
bool ClockKey(const std::string& key) {
  return key.find("Time") != std::string::npos || key.find("Date") != std::string::npos;
}

uint64_t StateHash(const Game& game, const Lander& lander) {
  uint64_t h = 0xCBF29CE484222325ull;
  const glm::vec3 p = lander.GetTransform().Position();
  const double absoluteX = static_cast<double>(p.x) + game.Offset;
  h = Mix(h, absoluteX);
  h = Mix(h, p.y);
  SaveGame& save = SaveGame::Instance();
  h = Mix(h, save.LanderPlatform());
  h = Mix(h, save.Loop());
  h = Mix(h, save.Coins());
  // The document as the last landing stored it.
  const std::optional<SaveDocument> stored = SaveDocument::Parse(quor::Preferences::GetString(SaveGame::PreferencesKey));
  if (!stored) return h;
  for (const auto& [key, value] : stored->Members()) {
    if (ClockKey(key)) continue;
    h = Fnv(h, key.data(), key.size());
    h = Fnv(h, value.data(), value.size());
  }
  return h;
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--seed") {
      const char* v = next();
      if (!v) return false;
      o.seed = std::strtoull(v, nullptr, 10);
    } else if (a == "--data-dir") {
      const char* v = next();
      if (!v) return false;
      o.dataDir = v;
    } else if (a == "--min-rate") {
      const char* v = next();
      if (!v) return false;
      o.minimumRate = std::strtod(v, nullptr);
    } else if (a == "--record") {
      const char* v = next();
      if (!v) return false;
      o.record = v;
    } else if (a == "--from") {
      const char* v = next();
      if (!v) return false;
      o.from = static_cast<int>(std::strtol(v, nullptr, 10));
      if (o.from < 1 || o.from > GameVars::LastPlatform) return false;
    } else if (a == "--hitch-ms") {
      const char* v = next();
      if (!v) return false;
      o.hitchMs = std::strtod(v, nullptr);
    } else if (a == "--switch-every") {
      const char* v = next();
      if (!v) return false;
      o.switchEvery = static_cast<int>(std::strtol(v, nullptr, 10));
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (!a.empty() && a[0] != '-') {
      o.platforms = std::strtol(a.c_str(), nullptr, 10);
      if (o.platforms <= 0) return false;
    } else {
      return false;
    }
  }
  return !o.dataDir.empty();
}

// Where a dead lander met its end. A plan does not model the tank, so a flight that ran dry is
// the pilot's miss; so is a flight whose best plan already touched something.
std::string CrashCause(const Lander& lander, bool collidingPlan) {
  if (lander.GetTransform().Position().y < 0.0f) return "fell below the world";
  if (lander.FallingFast) return "landed too fast";
  if (lander.Fuel <= 0.0f && !lander.InfiniteFuel) return "ran out of fuel";
  if (collidingPlan) return "flew a plan that touches something";
  return "hit the ground";
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: quor_soak PLATFORMS --data-dir DIR [--seed S] [--from PLATFORM] [--min-rate PERCENT] [--record FILE] [--hitch-ms MS] [--switch-every LANDINGS] [--verbose]\n");
    return 2;
  }
  quor::Paths::SetPersistentData(options.dataDir);
  quor::Files::CreateDirectories(quor::Paths::PersistentData());
  // Only errors: a search logs a line per flight.
  int errors = 0;
  quor::Log::AddSink([&](quor::LogLevel level, std::string_view text, bool) {
    if (level == quor::LogLevel::Error || level == quor::LogLevel::Exception) {
      ++errors;
      std::fprintf(stderr, "error: %.*s\n", static_cast<int>(text.size()), text.data());
    }
  });
  quor::Log::SetConsoleEnabled(false);

  quor::EngineConfig config;
  quor::Engine engine(config);
  Autopilots::Choose(Autopilots::Kind::Plan);

  // The frames above the hitch budget, and what the frame being run has seen so far.
  std::vector<FrameRecord> hitches;
  long frameCount = 0;
  std::vector<std::string> frameEvents;
  engine.Scenes().SceneLoaded().Subscribe([&](quor::SceneHandle scene) {
    frameEvents.push_back("scene " + scene.Name());
  });
  // Runs one frame, timed; `note` adds what the caller saw change in it.
  auto timedFrame = [&](const std::function<void(std::vector<std::string>&, double&)>& note) {
    frameEvents.clear();
    const double start = MonotonicSeconds();
    engine.Frame();
    const double ms = (MonotonicSeconds() - start) * 1e3;
    ++frameCount;
    double searchMs = 0.0;
    if (note) note(frameEvents, searchMs);
    if (options.hitchMs > 0.0 && ms > options.hitchMs) {
      hitches.push_back({frameCount, start, ms, searchMs, frameEvents});
    }
  };

  engine.Scenes().LoadAdditive("Splash");
  for (int frame = 0; frame < 60 * FramesPerSecond && !(Game::HasInstance() && Game::Instance().Ready); ++frame) {
    timedFrame([](std::vector<std::string>& events, double&) { events.push_back("start"); });
  }
  if (!Game::HasInstance() || !Game::Instance().Ready || !Game::Instance().CurrentLander) {
    std::fprintf(stderr, "soak: the game did not start\n");
    return 1;
  }
  Game& game = Game::Instance();
  SaveGame& save = SaveGame::Instance();
  if (options.from != save.LanderPlatform()) {
    game.GoBackToPlatform(options.from);
    for (int frame = 0; frame < 5 * FramesPerSecond && !(WorldGenerator::Instance().TerrainReady() && game.OnPlatform); ++frame) engine.Frame();
  }

  std::vector<double> searches;
  std::map<std::string, int> crashes;
  std::vector<uint64_t> hashes;
  int landings = 0, gaveUp = 0, landedBack = 0, lost = 0;
  long farthest = save.LanderPlatform();
  int crashesHere = 0;
  int attempt = 0;
  long progressed = 0;
  const auto started = std::chrono::steady_clock::now();

  FlightPlans recorded;
  // The plan flown now already counts a collision (its cost carries the collision's penalty).
  bool collidingPlan = false;
  // Frames since the last launch. The pilot launches again in the frame it lands, so a flight's
  // frames are counted from its launch, never across landings.
  long flightFrames = 0;
  // The plan of the last flight from each platform, kept until it lands.
  std::map<int, FlightPlanSave> flown;
  // Broken pieces alive at a launch: the effects of earlier launches and crashes still falling.
  size_t mostDebris = 0;
  game.LaunchEvent.Subscribe([&] {
    flightFrames = 0;
    size_t debris = 0;
    for (quor::RigidBody* b : quor::Object::FindAll<quor::RigidBody>(true)) debris += b->GetObject().Name() == "Group";
    mostDebris = std::max(mostDebris, debris);
    if (auto* pilot = game.CurrentLander ? game.CurrentLander->GetComponent<AutoLander2>() : nullptr) {
      if (pilot->Enabled()) searches.push_back(pilot->LastSearchSeconds());
      collidingPlan = pilot->CurrentFlightPlan.Result && pilot->FlightPlanCost(pilot->CurrentFlightPlan) >= 1e6f;
      if (pilot->CurrentFlightPlan.Result) {
        FlightPlanSave& entry = flown[save.LanderPlatform()];
        entry.Platform = save.LanderPlatform();
        entry.FlightPlan.Thrusts = pilot->CurrentFlightPlan.Segments();
        entry.FlightPlan.Result = *pilot->CurrentFlightPlan.Result;
      }
      if (options.verbose && pilot->CurrentFlightPlan.Result) {
        const auto& r = *pilot->CurrentFlightPlan.Result;
        std::printf("launch from %d at x %.2f toward x %.2f y %.2f, plan cost %.0f\n", save.LanderPlatform(),
                    r.StartPosition.x + game.Offset, r.TargetPosition.x + game.Offset, r.TargetPosition.y,
                    pilot->FlightPlanCost(pilot->CurrentFlightPlan));
      }
    }
  });

  bool wasDead = false;
  // Frames the launch has been refused while resting, and views the soak closed for the player.
  long refusedFrames = 0;
  int dismissed = 0;
  int from = save.LanderPlatform();
  int fromLoop = save.Loop();
  while (progressed < options.platforms) {
    Lander& lander = *game.CurrentLander;
    auto* planner = lander.GetComponent<AutoLander2>();
    auto* lookAhead = lander.GetComponent<AutoLander>();
    // The hop over the loop's end is far beyond a plan's horizon: the look-ahead pilot flies it.
    const bool lastPlatform = save.LanderPlatform() == GameVars::LastPlatform;
    if (lastPlatform && !lookAhead) lookAhead = lander.GetObject().AddComponent<AutoLander>();
    // Terrain chunks are built on the job thread: a search waits until none is pending, so that
    // it sees the same world whatever the thread's timing.
    const bool terrainIdle = WorldGenerator::HasInstance() && WorldGenerator::Instance().TerrainReady();
    // Recorded flights start from rest, after the slide onto the platform, so that they can be
    // flown again from where a lander rests.
    const bool settled = options.record.empty() || quor::Time::Elapsed() - game.LandTime > 0.6;
    if (planner) planner->SetEnabled(!lastPlatform && ((terrainIdle && settled) || !game.OnPlatform));
    if (lookAhead) lookAhead->SetEnabled(lastPlatform);
    if (game.OnPlatform && planner) {
      // A new try from a platform searches with a new seed, so that a crash is not repeated.
      planner->Seed = static_cast<int>((options.seed * 1000003ull + static_cast<uint64_t>(save.LanderPlatform()) * 7919ull +
                                        static_cast<uint64_t>(attempt)) & 0x7FFFFFFF);
    }

    {
      // What the frame changed, for the list of slow frames.
      const bool wasOnPlatform = game.OnPlatform;
      const bool wasDeadBefore = lander.IsDead;
      const int coins = save.Coins(), boxes = save.SupplyBoxCount(), cows = save.Cows();
      const int platform = save.LanderPlatform();
      const std::string character = save.CurrentCharacter();
      const double search = planner ? planner->LastSearchSeconds() : 0.0;
      const int searchCount = static_cast<int>(searches.size());
      timedFrame([&](std::vector<std::string>& events, double& searchMs) {
        if (wasOnPlatform && !game.OnPlatform) events.push_back("launch");
        if (!wasOnPlatform && game.OnPlatform) events.push_back("rest");
        if (!wasDeadBefore && game.CurrentLander && game.CurrentLander->IsDead) events.push_back("crash");
        if (save.LanderPlatform() != platform) events.push_back("platform " + std::to_string(save.LanderPlatform()));
        if (save.Coins() > coins) events.push_back("coins +" + std::to_string(save.Coins() - coins));
        if (save.SupplyBoxCount() != boxes) events.push_back("supply box");
        if (save.Cows() != cows) events.push_back("cow");
        if (save.CurrentCharacter() != character) events.push_back("character " + save.CurrentCharacter());
        auto* now = game.CurrentLander ? game.CurrentLander->GetComponent<AutoLander2>() : nullptr;
        if (now && (static_cast<int>(searches.size()) != searchCount || now->LastSearchSeconds() != search)) {
          searchMs = now->LastSearchSeconds() * 1e3;
          events.push_back("autopilot search");
        }
      });
    }
    flightFrames = game.OnPlatform ? 0 : flightFrames + 1;
    // A view that waits for the player's tap (the supply box, a reveal) holds the launch back:
    // after two seconds the soak closes what is up, as a player would, so the flight goes on.
    refusedFrames = game.OnPlatform && !lander.IsDead && !lander.CanLaunch() ? refusedFrames + 1 : 0;
    if (refusedFrames > 2 * FramesPerSecond) {
      if (const GuiViews* views = Gui::Views()) {
        for (const auto& view : views->All) {
          if (!view || !view->Visible) continue;
          view->Hide();
          ++dismissed;
          if (lander.CanLaunch()) break;
        }
      }
      refusedFrames = 0;
    }
    if (options.verbose && planner && !game.OnPlatform && planner->CurrentFlightPlan.Result && flightFrames % 30 == 0) {
      // Where the plan's model puts the lander at this step, against where it is.
      const auto& plan = planner->CurrentFlightPlan;
      const auto& r = *plan.Result;
      const float step = quor::Time::FixedDeltaTime();
      glm::vec3 p = r.StartPosition, v = r.StartVelocity;
      int left = planner->FrameCount() - 1;
      for (size_t i = 0; i <= plan.Segments().size() && left > 0; ++i) {
        const bool tail = i == plan.Segments().size();
        const AutoLander2::Thrust t = tail ? AutoLander2::Thrust(100000, false, false) : plan.Segments()[i];
        const Trajectory path(p, v, lander.Rigidbody->Drag(), lander.Acceleration(t.Left, t.Right));
        const int n = std::min(left, t.Frames);
        p = path.Position(n * step);
        v = path.Velocity(n * step);
        left -= n;
      }
      const glm::vec3 real = lander.GetTransform().Position();
      std::printf("  step %d: model (%.2f, %.2f) real (%.2f, %.2f) v model (%.2f, %.2f) real (%.2f, %.2f)\n", planner->FrameCount() - 1,
                  p.x + game.Offset, p.y, real.x + game.Offset, real.y, v.x, v.y, lander.Rigidbody->Velocity().x,
                  lander.Rigidbody->Velocity().y);
    }

    if (lander.IsDead && !wasDead) {
      const std::string cause = CrashCause(lander, collidingPlan);
      ++crashes[cause];
      ++crashesHere;
      ++attempt;
      if (options.verbose) {
        const glm::vec3 p = lander.GetTransform().Position();
        std::printf("crash leaving %d at x %.2f y %.2f with fuel %.2f: %s\n", from, p.x + game.Offset, p.y, lander.Fuel,
                    cause.c_str());
      }
    }
    wasDead = lander.IsDead;

    if (flightFrames > static_cast<long>(LostAfter * FramesPerSecond)) {
      ++lost;
      if (options.verbose) {
        const glm::vec3 p = lander.GetTransform().Position();
        std::printf("lost flight from %d at x %.2f y %.2f, asleep %d, kinematic %d, time scale %.2f, tutorial %.2f, selfie %.2f\n",
                    from, p.x + game.Offset, p.y, lander.Rigidbody->IsSleeping() ? 1 : 0, lander.Rigidbody->IsKinematic() ? 1 : 0,
                    quor::Time::TimeScale(), GameTime::GetTimeScale(GameTime::SlowMoPriority::Tutorial),
                    GameTime::GetTimeScale(GameTime::SlowMoPriority::Selfie));
        std::printf("  lander %s v (%.2f, %.2f) planner %d lookahead %d dead %d onplatform %d custom %d\n", lander.GetObject().Name().c_str(),
                    lander.Rigidbody->Velocity().x, lander.Rigidbody->Velocity().y, planner ? 1 : 0, lookAhead ? 1 : 0, lander.IsDead ? 1 : 0,
                    game.OnPlatform ? 1 : 0, lander.CustomMovement ? 1 : 0);
      }
      ++attempt;
      ++crashesHere;
      flightFrames = 0;
      game.GoBackToPlatform(save.LanderPlatform());
    }

    const int here = save.LanderPlatform();
    const int loop = save.Loop();
    if (!lander.IsDead && (here != from || loop != fromLoop)) {
      const bool forward = loop > fromLoop || here > from;
      if (forward) {
        ++landings;
        ++progressed;
        if (auto it = flown.find(from); it != flown.end() && here == from + 1 && loop == fromLoop) {
          recorded.List.push_back(it->second);
        }
        flown.erase(from);
        if (progressed % 250 == 0) {
          const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
          int crashedSoFar = 0;
          for (const auto& [cause, n] : crashes) crashedSoFar += n;
          std::fprintf(stderr, "soak: %ld platforms, on %d of loop %d, %d landings, %d crashes, %.0f s\n", progressed,
                       here, loop, landings, crashedSoFar, elapsed);
        }
        hashes.push_back(StateHash(game, lander));
        if (options.switchEvery > 0 && landings % options.switchEvery == 0) {
          // The next character of the roster, as the player would pick it.
          const auto& roster = Characters::List();
          if (!roster.empty()) {
            size_t at = 0;
            while (at < roster.size() && roster[at].Name != save.CurrentCharacter()) ++at;
            game.LoadCharacter(roster[(at + 1) % roster.size()].Name);
          }
        }
        farthest = std::max(farthest, static_cast<long>(loop) * GameVars::LastPlatform + here);
        if (options.verbose) std::printf("landed on %d (loop %d)\n", here, loop);
      } else {
        ++landedBack;
      }
      from = here;
      fromLoop = loop;
      crashesHere = 0;
      attempt = 0;
    }
    if (crashesHere >= GiveUpAfter && game.OnPlatform && !lander.IsDead) {
      ++gaveUp;
      ++progressed;
      if (options.verbose) std::printf("gave up on %d\n", here);
      const int next = here >= GameVars::LastPlatform ? 1 : here + 1;
      if (next == 1) save.SetLoop(save.Loop() + 1);
      game.GoBackToPlatform(next);
      from = next;
      fromLoop = save.Loop();
      crashesHere = 0;
      attempt = 0;
    }
  }

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::vector<double> sorted = searches;
  std::sort(sorted.begin(), sorted.end());
  const double slowest = sorted.empty() ? 0.0 : sorted.back();
  const double median = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
  int crashed = 0;
  for (const auto& [cause, n] : crashes) crashed += n;

  std::printf("platforms: %ld\n", progressed);
  std::printf("landings: %d\n", landings);
  const double rate = 100.0 * landings / std::max(1, landings + crashed + lost);
  std::printf("landing rate: %.1f%%\n", rate);
  std::printf("crashes: %d\n", crashed);
  for (const auto& [cause, n] : crashes) std::printf("  %s: %d\n", cause.c_str(), n);
  std::printf("lost flights: %d\n", lost);
  std::printf("landed back: %d\n", landedBack);
  std::printf("gave up: %d\n", gaveUp);
  std::printf("searches: %zu, slowest %.1f ms, median %.1f ms\n", searches.size(), slowest * 1e3, median * 1e3);
  std::printf("farthest platform: %ld (loop %ld, platform %ld)\n", farthest, (farthest - 1) / GameVars::LastPlatform,
              (farthest - 1) % GameVars::LastPlatform + 1);
  std::printf("debris bodies at a launch: at most %zu\n", mostDebris);
  std::printf("views closed for the player: %d\n", dismissed);
  std::printf("errors logged: %d\n", errors);
  std::printf("time: %.1f s\n", seconds);
  if (options.hitchMs > 0.0) {
    std::printf("frames: %ld, above %.1f ms: %zu\n", frameCount, options.hitchMs, hitches.size());
    for (const FrameRecord& h : hitches) {
      std::string events;
      for (const std::string& e : h.events) events += (events.empty() ? "" : ", ") + e;
      std::printf("slow frame %ld: %.2f ms (search %.2f ms) at %.6f-%.6f: %s\n", h.frame, h.ms, h.searchMs, h.startSeconds,
                  h.startSeconds + h.ms * 1e-3, events.empty() ? "-" : events.c_str());
    }
  }
  uint64_t all = 0xCBF29CE484222325ull;
  for (uint64_t h : hashes) all = Mix(all, h);
  std::printf("state hash: %016llx\n", static_cast<unsigned long long>(all));
  for (size_t i = 0; i < hashes.size(); ++i) std::printf("landing %zu: %016llx\n", i + 1, static_cast<unsigned long long>(hashes[i]));
  if (!options.record.empty()) {
    quor::Json doc = quor::FieldTraits<FlightPlans>::Write(&recorded);
    // A result without a collision keeps its collision time at its default, +infinity.
    for (auto& entry : doc["List"]) entry["FlightPlan"]["Result"].erase("CollideTime");
    std::FILE* out = std::fopen(options.record.c_str(), "w");
    if (!out) {
      std::fprintf(stderr, "soak: cannot write %s\n", options.record.c_str());
      return 1;
    }
    const std::string text = doc.dump(1) + "\n";
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
  }
  if (rate < options.minimumRate) {
    std::fprintf(stderr, "soak: a landing rate of %.1f%% is below %.1f%%\n", rate, options.minimumRate);
    return 1;
  }
  return 0;
}
