/*
 * Signs in to the games account and moves the save to and from the cloud, with state telling which
 * step is running. A save goes through Save, OpenSavedGame and Commit; a load through Load,
 * OpenSavedGame, Read, Received and HandOver. Saves and loads start only from LoggedIn, so they do
 * not overlap within one sign-in. Each answer first checks that the manager exists and that
 * generation_ is unchanged, then puts state back to LoggedIn; a path that skipped this would leave
 * LoginAndLoad polling and turn later saves away.
 */
#include "services/GooglePlayManager.h"

#include "core/Game.h"
#include "core/SaveDocument.h"
#include "core/SaveGame.h"
#include "interface/TextSource.h"
#include "platform/app/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Preferences.h"
#include "platform/text/Utf.h"
#include "services/Leaderboard.h"

QUOR_COMPONENT(GooglePlayManager);

namespace pg = quor::playgames;
using State = GooglePlayManager::PlayManagerState;

namespace {

std::string Span(quor::TimeSpan span) { return TextSource::FormatTimeSpan(span); }

}  // namespace

const char* GooglePlayManager::StateName(PlayManagerState state) {
  switch (state) {
    case State::Uninitialized: return "Uninitialized";
    case State::Activated: return "Activated";
    case State::LoggingIn: return "LoggingIn";
    case State::LoggedIn: return "LoggedIn";
    case State::Saving: return "Saving";
    case State::Loading: return "Loading";
    case State::Opening: return "Opening";
    case State::Size: return "Size";
  }
  return "Size";
}

void GooglePlayManager::Create() {
  if (HasInstance()) return;
  quor::Object* object = quor::Object::Create("GooglePlayManager");
  object->AddComponent<GooglePlayManager>();
}

void GooglePlayManager::OnWake() {
  pg::Configure({.savedGames = true});
  pg::SetDebugLog(true);
  pg::Activate();
  // Leaving Uninitialized is what lets a waiting LoginAndLoad go on to sign in.
  state = State::Activated;
}

void GooglePlayManager::OnBegin() {
  quor::SceneManager::Get().DontDestroyOnLoad(GetObject());
}

bool GooglePlayManager::HasDeclinedLogin() { return quor::Preferences::HasKey(DECLINED_LOGIN_KEY); }

bool GooglePlayManager::HasEverLoggedIn() { return quor::Preferences::HasKey(HAS_LOGGED_IN_KEY); }

bool GooglePlayManager::Current(uint64_t asked, const char* what) const {
  if (asked == generation_) return true;
  // A sign-in or sign-out came in between: the answer belongs to a session that is gone.
  quor::Log::Info(std::string("A games account answer to ") + what + " came after a sign-in or sign-out; ignored");
  return false;
}

void GooglePlayManager::Login() {
  // The increment comes before the request, so answers still under way for the previous sign-in
  // stop matching. With generation_ at 4, this sign-in asks as 5 and a late answer marked 4 is
  // dropped.
  const uint64_t asked = ++generation_;
  state = State::LoggingIn;
  quor::Ref<GooglePlayManager> self(this);
  pg::Authenticate([self, asked](bool success) {
    GooglePlayManager* m = self.Get();
    if (!m || !m->Current(asked, "a sign-in")) return;
    if (success) {
      m->state = State::LoggedIn;
      quor::Log::Info("logged in");
      quor::Preferences::SetInt(HAS_LOGGED_IN_KEY, 1);
      if (quor::Preferences::HasKey(DECLINED_LOGIN_KEY)) quor::Preferences::DeleteKey(DECLINED_LOGIN_KEY);
    } else {
      m->state = State::Activated;
      quor::Log::Info("error login in");
      // The callback gets only a bool, so any failed sign-in is stored as declined, whatever its
      // cause. The next success removes the key again.
      quor::Preferences::SetInt(DECLINED_LOGIN_KEY, 1);
    }
    quor::Preferences::SaveInBackground();
    if (success) {
      // What was sent at the start, while the sign-in still ran, was refused: send it again.
      m->LoggedInNow.Raise();
      Leaderboard::RetryPending();
    }
  });
}

quor::Routine GooglePlayManager::LoginAndLoad() {
  while (state == State::Uninitialized) co_await quor::NextFrame();
  Login();
  while (state == State::LoggingIn) co_await quor::NextFrame();
  // The enum's order matters here: a failed sign-in leaves Activated (1), which is below LoggedIn
  // (3), and there is nothing to load.
  if (state < State::LoggedIn) co_return;
  Load();
  // Load returns at once and its work goes on in callbacks, so the routine waits until no step is
  // running. LoggingIn is included because another sign-in may start meanwhile. The wait does not
  // cover HandOver, which runs as its own routine.
  while (state == State::LoggingIn || state == State::Saving || state == State::Loading || state == State::Opening) {
    co_await quor::NextFrame();
  }
}

void GooglePlayManager::Logout() {
  // Answers still pending now belong to an older generation, so none of them can set state back to
  // LoggedIn after the sign-out.
  ++generation_;
  pg::SignOut();
  state = State::Activated;
}

void GooglePlayManager::OpenSavedGame(Step step) {
  // A request made during another step is dropped, not queued.
  if (state != State::LoggedIn) return;
  state = State::Opening;
  quor::Log::Info("opening save file from internet");
  const uint64_t asked = generation_;
  quor::Ref<GooglePlayManager> self(this);
  pg::OpenSavedGame(SavedGameName, pg::DataSource::NetworkOnly, pg::ConflictPolicy::LongestPlaytime,
                    [self, asked, step = std::move(step)](pg::RequestStatus status, pg::SavedGame game) {
                      GooglePlayManager* m = self.Get();
                      if (!m || !m->Current(asked, "an open")) return;
                      quor::Log::Info("callbac from opening savefile");
                      // State returns to LoggedIn before the step runs: a failed open then leaves
                      // the manager ready for the next request, and the step itself moves on to
                      // Saving or Loading, or stays idle if it has nothing to do.
                      m->state = State::LoggedIn;
                      if (status != pg::RequestStatus::Success) {
                        quor::Log::Info(std::string("Error opening ") + pg::RequestStatusName(status));
                        return;
                      }
                      step(game);
                    });
}

void GooglePlayManager::Save(const std::string& data, quor::TimeSpan playTime, bool force) {
  if (!saveEnabled) return;
  quor::Log::Info(std::string("status ") + StateName(state));
  if (state != State::LoggedIn) return;
  // The text and play time are captured by value because the open answers later. The bare this is
  // usable since OpenSavedGame runs the step only after finding the manager alive.
  OpenSavedGame([this, data, playTime, force](const pg::SavedGame& game) { Commit(game, data, playTime, force); });
}

void GooglePlayManager::Commit(const pg::SavedGame& game, const std::string& data, quor::TimeSpan playTime, bool force) {
  quor::Log::Info("total time played " + Span(game.totalTimePlayed) + " " + Span(playTime));
  // A cloud copy with more play time wins unless forced: with 5 hours in the cloud and 3 here
  // nothing is written, while equal times are committed. State is still LoggedIn at this point, so
  // returning needs no reset.
  if (game.totalTimePlayed > playTime && !force) return;
  state = State::Saving;
  const uint64_t asked = generation_;
  quor::Ref<GooglePlayManager> self(this);
  pg::SavedGameUpdate update;
  update.description = SavedGameDescription;
  update.playedTime = playTime;
  pg::CommitSavedGame(game, update, EncodeText(data), [self, asked](pg::RequestStatus status, pg::SavedGame) {
    GooglePlayManager* m = self.Get();
    if (!m || !m->Current(asked, "a commit")) return;
    m->state = State::LoggedIn;
    quor::Log::Info(std::string("returned from saving a game ") + pg::RequestStatusName(status));
    if (status == pg::RequestStatus::Success) quor::Log::Info("successfuly saved a game");
  });
}

void GooglePlayManager::Load() {
  if (!saveEnabled || state != State::LoggedIn) return;
  OpenSavedGame([this](const pg::SavedGame& game) { Read(game); });
}

void GooglePlayManager::Read(const pg::SavedGame& game) {
  state = State::Loading;
  const uint64_t asked = generation_;
  // The play time is copied out now because the read's answer brings only a status and the bytes.
  const quor::TimeSpan played = game.totalTimePlayed;
  quor::Ref<GooglePlayManager> self(this);
  pg::ReadSavedGame(game, [self, asked, played](pg::RequestStatus status, std::vector<uint8_t> bytes) {
    GooglePlayManager* m = self.Get();
    if (!m || !m->Current(asked, "a read")) return;
    m->state = State::LoggedIn;
    if (status != pg::RequestStatus::Success) return;
    quor::Log::Info("save played time " + Span(played));
    m->Received(bytes, played);
  });
}

void GooglePlayManager::Received(const std::vector<uint8_t>& bytes, quor::TimeSpan played) {
  // A new account's saved game holds nothing yet.
  if (bytes.empty()) return;
  // The cloud's bytes come from outside: only a readable save document is offered.
  const std::optional<std::string> text = DecodeText(bytes);
  if (!text) {
    std::string readable;
    // Builds a rough ASCII rendering for the rejected copy: each byte pair with a zero high byte
    // and a low byte under 0x80 keeps its character, any other becomes '?'. The bound i + 1 leaves
    // out a last unpaired byte.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) readable.push_back(bytes[i] < 0x80 && bytes[i + 1] == 0 ? char(bytes[i]) : '?');
    KeepAside(readable, "is not UTF-16 text");
    return;
  }
  const std::optional<SaveDocument> doc = SaveDocument::Parse(*text);
  // Parsing alone is not enough: a document without "PlayTime" is set aside as well.
  if (!doc || !doc->Find("PlayTime")) {
    KeepAside(*text, doc ? "holds no play time" : "is not a JSON object");
    return;
  }
  StartRoutine(HandOver(*text, played));
}

void GooglePlayManager::KeepAside(const std::string& text, const std::string& why) {
  quor::Log::Error("The cloud copy of the save " + why + "; it is kept aside under " + RejectedCloudSaveKey +
                   " and not offered");
  // One slot is kept, so a later rejected copy overwrites the earlier one, and the text is cut to
  // RejectedKeptChars.
  quor::Preferences::SetString(RejectedCloudSaveKey, text.substr(0, RejectedKeptChars));
  quor::Preferences::SetString(std::string(RejectedCloudSaveKey) + "Time", quor::DateTime::Now().ToInvariantString());
  quor::Preferences::SaveInBackground();
}

// The text is taken by value so that the routine owns it across the frames it waits for the game
// to be ready; the vector and string in Received are gone by then.
quor::Routine GooglePlayManager::HandOver(std::string text, quor::TimeSpan played) {
  while (!(Game::HasInstance() && Game::Instance().Ready)) co_await quor::NextFrame();
  SaveGame::Instance().NewerGame(text, played);
}

void GooglePlayManager::LoginAndReload() {
  if (!HasInstance()) return;
  GooglePlayManager& m = Instance();
  m.StartRoutine(m.LoginAndLoad());
}

void GooglePlayManager::ReloadSplash() { quor::SceneManager::Get().LoadSingle("Splash"); }

std::vector<uint8_t> GooglePlayManager::EncodeText(const std::string& text) {
  const std::u16string units = quor::Utf::ToUtf16(text);
  std::vector<uint8_t> bytes;
  bytes.reserve(units.size() * 2);
  for (char16_t u : units) {
    // Low byte first, whatever the device's own byte order: the euro sign, 0x20AC, is stored as AC
    // 20.
    bytes.push_back(static_cast<uint8_t>(u & 0xFF));
    bytes.push_back(static_cast<uint8_t>(u >> 8));
  }
  return bytes;
}

std::optional<std::string> GooglePlayManager::DecodeText(const std::vector<uint8_t>& bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::u16string units(bytes.size() / 2, u'\0');
  // Undoes EncodeText: the bytes AC 20 give 0xAC | 0x2000 = 0x20AC.
  for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    // A high surrogate must be followed by a low one, and the extra ++i steps over that partner so
    // the branch below does not take it for a lone one. D83D DE00 passes; D83D at the end, or DE00
    // by itself, rejects the whole text.
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return std::nullopt;
      ++i;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      return std::nullopt;
    }
  }
  return quor::Utf::ToUtf8(units);
}
