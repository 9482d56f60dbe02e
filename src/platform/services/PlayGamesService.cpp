/*
 * Plays the part of a games account, answering requests from settings, in-memory state and files
 * in a cloud folder. The free functions forward to the hub's service, or answer failure directly
 * when there is no hub. Authenticate sets the signed-in flag that StatusOf checks for the later
 * requests, and each answer goes through the hub's Deliver with a delay. Saved games must be
 * opened first, since Read and Commit accept only a SavedGame marked open; their file work runs
 * when the answer is delivered. Achievement and score reports are instead decided and stored at
 * the call, and only their answer is delayed.
 */
#include "platform/services/PlayGamesService.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/app/Log.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/Files.h"

namespace quor {
namespace {

using playgames::RequestStatus;

constexpr const char* SettingsName = "playgames";
constexpr const char* StateFile = "playgames-state.json";
constexpr const char* OtherDevice = "other-device";

// Matching is exact and case-sensitive. An empty result lets the constructor log the value and
// keep the default.
std::optional<PlayGamesService::SignIn> SignInNamed(const std::string& name) {
  if (name == "success") return PlayGamesService::SignIn::Success;
  if (name == "cancelled" || name == "canceled") return PlayGamesService::SignIn::Cancelled;
  if (name == "failed") return PlayGamesService::SignIn::Failed;
  return std::nullopt;
}

// A saved game's name becomes a file name: letters, digits, '_', '-' and '.', not leading.
bool SafeName(const std::string& name) {
  // FileOf joins the name straight into a path, so these checks keep it a single file name:
  // "slot_1" passes, while "a/b", ".." and an empty name do not.
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  // The unsigned char parameter matters: std::isalnum has undefined behaviour for negative values,
  // which a plain char may hold for non-ASCII bytes.
  return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; });
}

PlayGamesService* Service() {
  Services* hub = Services::Find();
  return hub ? &hub->PlayGames() : nullptr;
}

}  // namespace

namespace playgames {

const char* RequestStatusName(RequestStatus status) {
  switch (status) {
    case RequestStatus::Success: return "Success";
    case RequestStatus::TimeoutError: return "TimeoutError";
    case RequestStatus::InternalError: return "InternalError";
    case RequestStatus::AuthenticationError: return "AuthenticationError";
    case RequestStatus::BadInputError: return "BadInputError";
  }
  // Reached only by a value outside the enumeration, such as one made by a cast.
  return "InternalError";
}

// Compares against RequestStatusName, so both directions share one spelling. A new status has to
// be added to this list as well as to the switch above.
std::optional<RequestStatus> RequestStatusNamed(const std::string& name) {
  for (RequestStatus s : {RequestStatus::Success, RequestStatus::TimeoutError, RequestStatus::InternalError,
                          RequestStatus::AuthenticationError, RequestStatus::BadInputError}) {
    if (name == RequestStatusName(s)) return s;
  }
  return std::nullopt;
}

void Configure(const ClientConfiguration& configuration) {
  if (PlayGamesService* s = Service()) s->Configure(configuration);
}
void SetDebugLog(bool on) {
  if (PlayGamesService* s = Service()) s->SetDebugLog(on);
}
void Activate() {
  if (PlayGamesService* s = Service()) s->Activate();
}
bool Activated() {
  PlayGamesService* s = Service();
  return s && s->Activated();
}
void Authenticate(std::function<void(bool)> done) {
  // The return keeps the failure answer below for the case without a service, so done is not
  // called after it has been moved away. The other forwarding functions with a callback follow the
  // same pattern.
  if (PlayGamesService* s = Service()) return s->Authenticate(std::move(done));
  if (done) done(false);
}
void SignOut() {
  if (PlayGamesService* s = Service()) s->SignOut();
}
bool Authenticated() {
  PlayGamesService* s = Service();
  return s && s->Authenticated();
}
void OpenSavedGame(const std::string& name, DataSource source, ConflictPolicy policy,
                   std::function<void(RequestStatus, SavedGame)> done) {
  if (PlayGamesService* s = Service()) return s->Open(name, source, policy, std::move(done));
  if (done) done(RequestStatus::InternalError, {});
}
void ReadSavedGame(const SavedGame& game, std::function<void(RequestStatus, std::vector<uint8_t>)> done) {
  if (PlayGamesService* s = Service()) return s->Read(game, std::move(done));
  if (done) done(RequestStatus::InternalError, {});
}
void CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update, std::vector<uint8_t> data,
                     std::function<void(RequestStatus, SavedGame)> done) {
  if (PlayGamesService* s = Service()) return s->Commit(game, update, std::move(data), std::move(done));
  if (done) done(RequestStatus::InternalError, {});
}
void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> done) {
  if (PlayGamesService* s = Service()) return s->ReportProgress(achievementId, progress, std::move(done));
  if (done) done(false);
}
void ShowAchievementsScreen() {
  if (PlayGamesService* s = Service()) s->ShowAchievementsScreen();
}
void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) {
  if (PlayGamesService* s = Service()) return s->ReportScore(score, leaderboardId, std::move(done));
  if (done) done(false);
}
void ShowLeaderboardScreen(const std::string& leaderboardId, std::function<void(ScreenStatus)> done) {
  if (PlayGamesService* s = Service()) return s->ShowLeaderboardScreen(leaderboardId, std::move(done));
  // The same status the service gives when the player is signed out.
  if (done) done(ScreenStatus::NotAuthorized);
}

}  // namespace playgames

PlayGamesService::PlayGamesService(Services& hub) : hub_(hub) {
  const nlohmann::json s = Services::ReadSettings(SettingsName);
  const std::string signIn = Services::Knob<std::string>(s, "signIn", "");
  if (!signIn.empty()) {
    if (auto v = SignInNamed(signIn)) {
      settings.signIn = *v;
    } else {
      Log::Error("The games account setting \"signIn\" has no value \"" + signIn + "\"; using its default");
    }
  }
  settings.delayFrames = Services::Knob(s, "delayFrames", settings.delayFrames);
  settings.cloudFolder = Services::Knob<std::string>(s, "cloudFolder", "");
  // These names are the keys that the request methods pass to OperationOf. A new operation needs
  // its name here, or its settings are not read.
  for (const char* name : {"authenticate", "open", "read", "commit", "achievement", "score", "screen"}) {
    const auto it = s.find(name);
    if (it == s.end()) continue;
    if (!it->is_object()) {
      Log::Error(std::string("The games account setting \"") + name + "\" is not an object; ignored");
      continue;
    }
    Operation op;
    const std::string status = Services::Knob<std::string>(*it, "status", "Success");
    // "failure" is a shorthand for operations that answer only true or false, where the exact
    // error does not show.
    if (status == "failure") {
      op.status = RequestStatus::InternalError;
    } else if (auto v = playgames::RequestStatusNamed(status)) {
      op.status = *v;
    } else {
      // op keeps its Success status here, and the entry's delayFrames is still read and stored
      // below.
      Log::Error(std::string("The games account setting \"") + name + "\" names no status \"" + status + "\"; ignored");
    }
    // -1 makes DelayOf use the general delay. With a general delay of 1 and 10 set for "open",
    // Open passes 10 to Deliver and an operation without its own value passes 1.
    op.delayFrames = Services::Knob(*it, "delayFrames", -1);
    settings.operations[name] = op;
  }
  LoadState();
}

// An operation with no settings entry gets the defaults: success, with the general delay. The
// result is a copy, so a pending request keeps the settings it started with even if they are
// changed before its answer.
PlayGamesService::Operation PlayGamesService::OperationOf(const std::string& name) const {
  const auto it = settings.operations.find(name);
  return it == settings.operations.end() ? Operation{} : it->second;
}

// A configured error wins over the sign-in check, so it is answered even while signed out. The
// moment of the call matters: the saved-game methods ask at delivery, the reports and the
// leaderboard screen when they are requested.
RequestStatus PlayGamesService::StatusOf(const Operation& op) const {
  if (op.status != RequestStatus::Success) return op.status;
  return authenticated_ ? RequestStatus::Success : RequestStatus::AuthenticationError;
}

void PlayGamesService::Configure(const playgames::ClientConfiguration& configuration) {
  calls.Record("Configure", configuration.savedGames ? "savedGames" : "");
  // Open looks at this flag when its answer is delivered and gives BadInputError while it is off.
  savedGames_ = configuration.savedGames;
}

void PlayGamesService::Activate() {
  calls.Record("Activate");
  activated_ = true;
}

void PlayGamesService::Authenticate(std::function<void(bool)> done) {
  calls.Record("Authenticate");
  const Operation op = OperationOf("authenticate");
  // Either setting can make sign-in fail: "signIn", or the status of the "authenticate" operation.
  // The result is fixed here, before the delay.
  const bool ok = settings.signIn == SignIn::Success && op.status == RequestStatus::Success;
  // The flag changes only on delivery, so a report made before then still sees the old state. A
  // failed attempt also clears an earlier sign-in. The callback holds this, so the service must
  // still exist when it runs.
  hub_.Deliver(DelayOf(op), [this, ok, done = std::move(done)] {
    authenticated_ = ok;
    if (debugLog_) Log::Info(ok ? "Games account: signed in" : "Games account: sign-in did not succeed");
    if (done) done(ok);
  });
}

// Takes effect at once. An Open, Read or Commit still waiting then finds the player signed out,
// while a waiting Authenticate still sets the flag when it is delivered.
void PlayGamesService::SignOut() {
  calls.Record("SignOut");
  authenticated_ = false;
}

// An empty setting gives the "cloud" folder, a leading '/' is used as it stands, and another value
// such as "cloud2" is resolved by PathOf like the default. The empty case must come first because
// the next test reads the first character.
std::string PlayGamesService::CloudFolder() const {
  if (settings.cloudFolder.empty()) return Services::PathOf("cloud");
  if (settings.cloudFolder[0] == '/') return settings.cloudFolder;
  return Services::PathOf(settings.cloudFolder);
}

// For "slot1" from the other device with ".bin" this gives the cloud folder followed by
// "/other-device/slot1.bin". The name is not checked here; callers do that before they use the
// path.
std::string PlayGamesService::FileOf(const std::string& name, bool otherDevice, const char* extension) const {
  return CloudFolder() + (otherDevice ? std::string("/") + OtherDevice : std::string()) + "/" + name + extension;
}

std::optional<PlayGamesService::CloudCopy> PlayGamesService::ReadCopy(const std::string& name, bool otherDevice) const {
  if (!SafeName(name)) return std::nullopt;
  // The ".bin" file alone decides whether a copy exists. With no ".json" beside it the copy is
  // still returned, with the default description and time played.
  auto data = Files::ReadBytes(FileOf(name, otherDevice, ".bin"));
  if (!data) return std::nullopt;
  CloudCopy copy;
  copy.data = std::move(*data);
  if (auto text = Files::ReadText(FileOf(name, otherDevice, ".json"))) {
    const nlohmann::json meta = nlohmann::json::parse(*text, nullptr, false);
    // A failed parse gives a discarded value, which is not an object either, so this one test
    // covers broken text as well.
    if (meta.is_object()) {
      copy.description = Services::Knob<std::string>(meta, "description", "");
      copy.played = TimeSpan::FromSeconds(Services::Knob(meta, "totalTimePlayed", 0.0));
    } else {
      Log::Error("The cloud description of " + name + " is not a JSON object; read as no time played");
    }
  }
  return copy;
}

// True means that the files were handed to the writer, not that they are on disk. False means a
// refused name or a folder that could not be created or written, and nothing is queued then.
bool PlayGamesService::WriteCopy(const std::string& name, const CloudCopy& copy, bool otherDevice) const {
  if (!SafeName(name)) return false;
  // The write itself happens behind the frame: a folder that cannot take it is told now, so
  // the answer is not a success for a copy that never gets written.
  const std::string folder = Files::Parent(FileOf(name, otherDevice, ".bin"));
  if (!Files::CreateDirectories(folder) || !Files::Writable(folder)) {
    Log::Error("Cannot write the cloud copy " + name + ": the folder " + folder + " cannot be written");
    return false;
  }
  // Time played is stored in seconds, the unit ReadCopy passes to FromSeconds; the two must change
  // together.
  const nlohmann::json meta = {{"description", copy.description}, {"totalTimePlayed", copy.played.TotalSeconds()}};
  // The bytes first: a description never stands for bytes that were not written. Written
  // behind the frame, as a real service's upload goes; reads of the copy wait for it.
  std::vector<FileWriter::File> files;
  files.push_back({FileOf(name, otherDevice, ".bin"), std::string(copy.data.begin(), copy.data.end())});
  files.push_back({FileOf(name, otherDevice, ".json"), meta.dump(2) + "\n"});
  FileWriter::Write(std::move(files), 0644, "Cannot write the cloud copy " + name);
  return true;
}

void PlayGamesService::Open(const std::string& name, playgames::DataSource source, playgames::ConflictPolicy policy,
                            std::function<void(RequestStatus, playgames::SavedGame)> done) {
  // Both arguments go into the journal, but only the policy affects the result below.
  calls.Record("Open", name + (source == playgames::DataSource::NetworkOnly ? " network" : " cache") +
                           (policy == playgames::ConflictPolicy::LongestPlaytime ? " longest" : " recent"));
  const Operation op = OperationOf("open");
  // The name and policy are captured by value, since the caller's arguments may be gone by the
  // time the answer is delivered.
  hub_.Deliver(DelayOf(op), [this, op, name, policy, done = std::move(done)] {
    RequestStatus status = StatusOf(op);
    // Checked only after StatusOf succeeds, so a configured error or a missing sign-in is reported
    // ahead of a bad name or saved games being off.
    if (status == RequestStatus::Success && (!savedGames_ || !SafeName(name))) status = RequestStatus::BadInputError;
    playgames::SavedGame game;
    game.name = name;
    if (status == RequestStatus::Success) {
      std::optional<CloudCopy> mine = ReadCopy(name);
      if (std::optional<CloudCopy> theirs = ReadCopy(name, true)) {
        // With no copy of our own, the other device's is taken under either policy. By longest
        // playtime, 900 seconds there beats 600 here, and a tie keeps this device's copy.
        // MostRecentlySaved picks the other device's copy without comparing any times.
        const bool keepTheirs = !mine || policy == playgames::ConflictPolicy::MostRecentlySaved || theirs->played > mine->played;
        calls.Record("Conflict", keepTheirs ? "other device" : "this device");
        if (keepTheirs) mine = theirs;
        // Removed whichever side was kept; if these files stayed, the next open would meet the
        // same conflict again.
        Files::Delete(FileOf(name, true, ".bin"));
        Files::Delete(FileOf(name, true, ".json"));
      }
      // No copy on either side means a new game: an empty one is written, so a later Read finds a
      // file and returns zero bytes.
      if (!mine) mine = CloudCopy{};
      if (!WriteCopy(name, *mine)) {
        status = RequestStatus::InternalError;
      } else {
        game.description = mine->description;
        game.totalTimePlayed = mine->played;
        // Set only once the write has been accepted, because Read and Commit take this flag as
        // proof of a successful open. On failure the caller gets just the name, with open still
        // false.
        game.open = true;
      }
    }
    if (done) done(status, game);
  });
}

void PlayGamesService::Read(const playgames::SavedGame& game, std::function<void(RequestStatus, std::vector<uint8_t>)> done) {
  calls.Record("Read", game.name);
  const Operation op = OperationOf("read");
  hub_.Deliver(DelayOf(op), [this, op, game, done = std::move(done)] {
    RequestStatus status = StatusOf(op);
    std::vector<uint8_t> data;
    if (status == RequestStatus::Success) {
      // Tests the flag in the caller's own SavedGame; the service keeps no list of open games. A
      // game that is open but whose file is missing gives InternalError instead.
      if (!game.open) {
        status = RequestStatus::BadInputError;
      } else if (auto copy = ReadCopy(game.name)) {
        data = std::move(copy->data);
      } else {
        status = RequestStatus::InternalError;
      }
    }
    if (done) done(status, std::move(data));
  });
}

void PlayGamesService::Commit(const playgames::SavedGame& game, const playgames::SavedGameUpdate& update,
                              std::vector<uint8_t> data, std::function<void(RequestStatus, playgames::SavedGame)> done) {
  calls.Record("Commit", game.name + " " + std::to_string(data.size()) + " bytes");
  const Operation op = OperationOf("commit");
  // mutable lets the body move the captured bytes into the copy; in a const callback the move
  // would fall back to copying them.
  hub_.Deliver(DelayOf(op), [this, op, game, update, data = std::move(data), done = std::move(done)]() mutable {
    RequestStatus status = StatusOf(op);
    // Starts as the game passed in, so a failed commit hands it back unchanged. After a success
    // open is still true, and the returned game can be committed again.
    playgames::SavedGame after = game;
    if (status == RequestStatus::Success && !game.open) status = RequestStatus::BadInputError;
    if (status == RequestStatus::Success) {
      CloudCopy copy;
      copy.data = std::move(data);
      // A field missing from the update is taken from the SavedGame passed in, not from the files.
      // Callers should carry on with the game from the latest answer, or an older description or
      // time would be written back.
      copy.description = update.description.value_or(game.description);
      copy.played = update.playedTime.value_or(game.totalTimePlayed);
      if (WriteCopy(game.name, copy)) {
        after.description = copy.description;
        after.totalTimePlayed = copy.played;
      } else {
        status = RequestStatus::InternalError;
      }
    }
    if (done) done(status, after);
  });
}

void PlayGamesService::ReportProgress(const std::string& id, double progress, std::function<void(bool)> done) {
  calls.Record("ReportProgress", id + " " + std::to_string(progress));
  const Operation op = OperationOf("achievement");
  // Decided now, not at delivery: signing out before the answer arrives changes neither the stored
  // progress nor the answer.
  const bool ok = StatusOf(op) == RequestStatus::Success;
  // Refused reports are listed too, marked as not accepted; only accepted ones reach achievements_
  // and the state file.
  achievementReports_.push_back({id, progress, ok});
  if (ok) {
    // Progress never goes down: 50 followed by 30 stays 50. A first report is compared with the
    // 0.0 that the map creates for a new id.
    achievements_[id] = std::max(achievements_[id], progress);
    SaveState();
  }
  hub_.Deliver(DelayOf(op), [ok, done = std::move(done)] {
    if (done) done(ok);
  });
}

// Recorded without asking OperationOf or StatusOf, so neither the sign-in state nor the "screen"
// settings affect it, unlike the leaderboard screen.
void PlayGamesService::ShowAchievementsScreen() {
  calls.Record("ShowAchievementsScreen");
  screens_.push_back("achievements");
  SaveState();
}

void PlayGamesService::ReportScore(int64_t score, const std::string& board, std::function<void(bool)> done) {
  calls.Record("ReportScore", board + " " + std::to_string(score));
  const Operation op = OperationOf("score");
  const bool ok = StatusOf(op) == RequestStatus::Success;
  // The report list holds doubles, which are exact for whole numbers only up to 2^53. bestScores_
  // keeps the full 64-bit integer.
  scoreReports_.push_back({board, static_cast<double>(score), ok});
  if (ok) {
    // emplace stores a first score as it is. Indexing the map would start from 0, and a first
    // score of -5 would then be kept as 0.
    auto [it, added] = bestScores_.emplace(board, score);
    if (!added) it->second = std::max(it->second, score);
    SaveState();
  }
  hub_.Deliver(DelayOf(op), [ok, done = std::move(done)] {
    if (done) done(ok);
  });
}

void PlayGamesService::ShowLeaderboardScreen(const std::string& board, std::function<void(playgames::ScreenStatus)> done) {
  calls.Record("ShowLeaderboardScreen", board);
  const Operation op = OperationOf("screen");
  const bool ok = StatusOf(op) == RequestStatus::Success;
  // Only a screen that did open is recorded. Whatever error is configured, the answer below is
  // NotAuthorized.
  if (ok) {
    screens_.push_back("leaderboard:" + board);
    SaveState();
  }
  hub_.Deliver(DelayOf(op), [ok, done = std::move(done)] {
    if (done) done(ok ? playgames::ScreenStatus::Valid : playgames::ScreenStatus::NotAuthorized);
  });
}

// Restores what earlier runs stored: progress, best scores and opened screens. The sign-in flag
// and the report lists are not part of it, so each run starts signed out with empty lists.
void PlayGamesService::LoadState() {
  const auto text = Files::ReadText(Services::PathOf(StateFile));
  if (!text) return;
  const nlohmann::json state = nlohmann::json::parse(*text, nullptr, false);
  if (state.is_discarded() || !state.is_object()) {
    Log::Error("The games account stand-in's state is not a JSON object; starting with nothing sent");
    return;
  }
  // Each section is checked separately, so one of the wrong type is skipped without losing the
  // others.
  const auto achievements = state.value("achievements", nlohmann::json::object());
  if (achievements.is_object()) {
    for (auto& [id, v] : achievements.items()) {
      if (v.is_number()) achievements_[id] = v.get<double>();
    }
  }
  const auto scores = state.value("bestScores", nlohmann::json::object());
  if (scores.is_object()) {
    for (auto& [id, v] : scores.items()) {
      // Only whole numbers count as scores, so 12.5 is skipped, whereas achievement progress
      // accepts both kinds.
      if (v.is_number_integer()) bestScores_[id] = v.get<int64_t>();
    }
  }
  const auto screens = state.value("screensOpened", nlohmann::json::array());
  if (screens.is_array()) {
    for (auto& v : screens) {
      if (v.is_string()) screens_.push_back(v.get<std::string>());
    }
  }
}

// Writes all three collections each time, so an entry that LoadState skipped is gone after the
// first save.
void PlayGamesService::SaveState() const {
  Services::WriteState(StateFile, {{"achievements", achievements_}, {"bestScores", bestScores_}, {"screensOpened", screens_}});
}

}  // namespace quor
