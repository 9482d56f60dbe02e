/*
 * Runs the cloud save manager against the simulated Play Games account: sign-in, loading, saving,
 * conflicts between devices and bad data. A typical test writes a cloud copy and a local save,
 * makes a game ready, signs in and loads, then lets frames pass, because the account answers some
 * frames after it is asked. The result is read from the manager's state, the cloud copy, the log
 * and the save's ThereIsANewerSave flag. Tests driven by a table call TearDown and SetUp for each
 * case, so account settings, preferences and the log must be set after that. Later tests add the
 * newer-save message and the account button.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "platform/scene/Object.h"
#include "platform/services/PlayGamesService.h"
#include "platform/services/Services.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "services/GooglePlayButton.h"
#include "services/GooglePlayManager.h"
#include "services/NewerSave.h"
#include "support/EngineTest.h"
#include "support/GuiScene.h"

namespace quor::testing::googleplay {

using State = GooglePlayManager::PlayManagerState;
using SignIn = PlayGamesService::SignIn;
using playgames::RequestStatus;

// A save document holding `seconds` of play and some progress.
std::string Document(float seconds, int platform) {
  // Both values are written as JSON strings, and to_string gives six decimals: Document(400.0f, 7)
  // holds a PlayTime of "400.000000" and a landerPlatform of "7".
  return "{\"PlayTime\":\"" + std::to_string(seconds) + "\", \"landerPlatform\":\"" + std::to_string(platform) + "\"}";
}

class GooglePlayManagerTest : public EngineTest {
 protected:
  // The frame after Create lets the manager start; the tests count on it being Activated, not yet
  // signed in, when they begin.
  void SetUp() override {
    EngineTest::SetUp();
    GooglePlayManager::Create();
    Frames(1);
  }
  PlayGamesService& account() { return Services::Get().PlayGames(); }
  GooglePlayManager& manager() { return GooglePlayManager::Instance(); }
  // The routine runs on the manager itself. Ten frames are enough for the sign-in, the open and
  // the read when no delay is set; tests with slow answers pass more or wait themselves.
  void SignInAndLoad(int frames = 10) {
    manager().StartRoutine(manager().LoginAndLoad());
    Frames(frames);
  }
  // A game that is ready at once, without its start-up.
  void ReadyGame() {
    Scene("ReadyGame", R"({"objects": [{"name": "Game", "components": [{"type": "quor.testing.GameWithoutStartUp"}]}]})");
    SceneManager::Get().LoadNow("ReadyGame");
    Game::Instance().Ready = true;
  }
  // With otherDevice the text is stored as a second copy beside the first, which the next load has
  // to settle as a conflict. The play time goes into the copy's own data as well as the document,
  // and the two can be made to differ.
  void PutCloud(const std::string& text, double played, bool otherDevice = false) {
    ASSERT_TRUE(account().WriteCopy(GooglePlayManager::SavedGameName,
                                    {GooglePlayManager::EncodeText(text), "", TimeSpan::FromSeconds(played)}, otherDevice));
  }
  // A missing copy comes back as an empty one, so callers can compare its fields without a check.
  PlayGamesService::CloudCopy Cloud() {
    auto copy = account().ReadCopy(GooglePlayManager::SavedGameName);
    return copy ? *copy : PlayGamesService::CloudCopy{};
  }
  // The local save holds this much play time and no more.
  void LocalPlayTime(float seconds) {
    // The text must be stored before Forget, which drops the save in memory so that the next
    // Instance() reads this one. Platform 3 marks the local save: tests look for it to prove that
    // no cloud copy was taken over.
    Preferences::SetString(SaveGame::PreferencesKey, Document(seconds, 3));
    SaveGame::Forget();
  }
};

TEST_F(GooglePlayManagerTest, SignInOutcomesSetTheStateAndTheFlagsAndStoreThemAtOnce) {
  struct Case {
    SignIn outcome;
    bool declinedBefore;
    State state;
    bool declinedAfter;
    bool everAfter;
    const char* line;
  };
  const Case cases[] = {
      {SignIn::Success, false, State::LoggedIn, false, true, "logged in"},
      {SignIn::Success, true, State::LoggedIn, false, true, "logged in"},
      {SignIn::Cancelled, false, State::Activated, true, false, "error login in"},
      {SignIn::Failed, false, State::Activated, true, false, "error login in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.outcome)) + (c.declinedBefore ? " declined before" : ""));
    // A new manager and fresh preferences for each case; otherwise the "ever logged in" flag of
    // the first cases would still be set when the cancelled one expects it to be false.
    TearDown();
    SetUp();
    log.Clear();
    // A refusal from an earlier run does not block an explicit login, and a success clears it.
    if (c.declinedBefore) Preferences::SetInt(GooglePlayManager::DECLINED_LOGIN_KEY, 1);
    EXPECT_EQ(manager().state, State::Activated);
    account().settings.signIn = c.outcome;
    manager().Login();
    // Login only starts the request. The state shows LoggingIn until the account answers in a
    // later frame.
    EXPECT_EQ(manager().state, State::LoggingIn);
    EXPECT_FALSE(manager().LoggedIn());
    Frames(3);
    EXPECT_EQ(manager().state, c.state);
    EXPECT_TRUE(log.Contains(c.line));
    // Read back from the file: the flags were flushed with the answer.
    Preferences::Forget();
    EXPECT_EQ(GooglePlayManager::HasDeclinedLogin(), c.declinedAfter);
    EXPECT_EQ(GooglePlayManager::HasEverLoggedIn(), c.everAfter);
  }
}

TEST_F(GooglePlayManagerTest, ASaveGoesToTheCloudAsUtf16AndComesBackAsTheSameText) {
  // Position 1 is just behind the opening brace, so the name becomes the first member and the
  // document stays valid JSON.
  const std::string text = Document(400.0f, 7).insert(1, "\"name\":\"Zoé 🚀\", ");
  SignInAndLoad();
  ASSERT_EQ(manager().state, State::LoggedIn);
  manager().Save(text, TimeSpan::FromSeconds(400), false);
  EXPECT_TRUE(manager().LoggedIn()) << "still signed in while the cloud works";
  EXPECT_EQ(manager().state, State::Opening);
  Frames(4);
  EXPECT_EQ(manager().state, State::LoggedIn);
  const auto copy = Cloud();
  EXPECT_EQ(copy.description, "Quor: Quor Save Game");
  EXPECT_EQ(copy.played.TotalSeconds(), 400.0);
  ASSERT_EQ(copy.data.size() % 2, 0u);
  // "é" is one unit, the rocket a surrogate pair, both little-endian.
  const std::vector<uint8_t> e = {0xE9, 0x00}, rocket = {0x3D, 0xD8, 0x80, 0xDE};
  EXPECT_NE(std::search(copy.data.begin(), copy.data.end(), e.begin(), e.end()), copy.data.end());
  EXPECT_NE(std::search(copy.data.begin(), copy.data.end(), rocket.begin(), rocket.end()), copy.data.end());
  // A little-endian mark would be FF FE at the start, and would come back as an extra character in
  // the decoded text.
  EXPECT_NE(copy.data[0], 0xFF) << "no byte-order mark";
  EXPECT_EQ(GooglePlayManager::DecodeText(copy.data), text);
  EXPECT_TRUE(log.Contains("successfuly saved a game"));

  // Back: a fresh local save with less play time is offered the cloud's text.
  LocalPlayTime(10.0f);
  ReadyGame();
  manager().Load();
  Frames(6);
  ASSERT_TRUE(SaveGame::Instance().ThereIsANewerSave);
  SaveGame::Instance().LoadNewerSave();
  EXPECT_EQ(SaveGame::Instance().LanderPlatform(), 7);
  // The save adds 100 s to the 400 s it takes over, so 500 is expected; the tolerance covers the
  // frames that ran in this test.
  EXPECT_NEAR(SaveGame::Instance().PlayTime(), 500.0f, 0.5f) << "the cloud's time and 100 s, and this run's frames";
}

TEST_F(GooglePlayManagerTest, ACloudFolderThatCannotBeWrittenIsAFailureNotASuccess) {
  // A file where the folder should be: nothing can be made under it.
  const std::string blocker = Services::PathOf("not-a-folder");
  ASSERT_TRUE(Files::WriteAtomic(blocker, "x"));
  account().settings.cloudFolder = blocker + "/cloud";
  // The account reports the failed write directly here. The steps below check that the same
  // failure also reaches the manager through its own save.
  EXPECT_FALSE(account().WriteCopy(GooglePlayManager::SavedGameName, {GooglePlayManager::EncodeText("{}"), "", {}}));
  SignInAndLoad();
  ASSERT_EQ(manager().state, State::LoggedIn);
  // Signing in does not need the folder, so the failure shows up only in this save, and the
  // manager must still return to LoggedIn.
  manager().Save(Document(400.0f, 7), TimeSpan::FromSeconds(400), false);
  Frames(6);
  EXPECT_FALSE(log.Contains("successfuly saved a game"));
  EXPECT_TRUE(log.Contains("cannot be written"));
  EXPECT_EQ(manager().state, State::LoggedIn) << "the account stays usable";
}

TEST_F(GooglePlayManagerTest, ASaveReachesTheCloudOnlyWhenSignedInIdleAndNotBehindIt) {
  struct Case {
    const char* what;
    bool signIn;
    double cloudPlayed;
    double localPlayed;
    bool force;
    bool busy;
    bool committed;
  };
  const Case cases[] = {
      {"signed out", false, 0, 400, false, false, false},
      {"behind the cloud", true, 500, 400, false, false, false},
      {"behind the cloud, forced", true, 500, 400, true, false, true},
      {"ahead of the cloud", true, 300, 400, false, false, true},
      {"while another save opens", true, 0, 400, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    log.Clear();
    PutCloud(Document(static_cast<float>(c.cloudPlayed), 1), c.cloudPlayed);
    const auto before = Cloud().data;
    if (c.signIn) SignInAndLoad();
    // The load opened the cloud copy too. Clearing the calls here leaves only the opens made by
    // the saves below.
    account().calls.Clear();
    if (c.busy) {
      // No frame passes between this save and the next, so the manager is still opening when the
      // second one arrives and drops it.
      manager().Save(Document(1.0f, 1), TimeSpan::FromSeconds(1), false);
    }
    const std::string text = Document(static_cast<float>(c.localPlayed), 9);
    manager().Save(text, TimeSpan::FromSeconds(c.localPlayed), c.force);
    Frames(12);
    // A signed-in save opens the copy even when it ends up writing nothing, because the cloud's
    // play time is known only after the open. In the busy case the single open belongs to the
    // first save.
    EXPECT_EQ(account().calls.Count("Open"), c.signIn ? 1 : 0);
    EXPECT_EQ(Cloud().data == GooglePlayManager::EncodeText(text), c.committed);
    // The busy case is left out because its first save, with 1 s against 0 s, does replace the
    // cloud copy.
    if (!c.committed && !c.busy) {
      EXPECT_EQ(Cloud().data, before);
    }
    EXPECT_EQ(manager().state, c.signIn ? State::LoggedIn : State::Activated);
  }
}

TEST_F(GooglePlayManagerTest, TwoDevicesCopiesAreSettledByTheLongestPlayTime) {
  struct Case {
    double mine;
    double theirs;
    int platform;
  };
  // Platform 10 marks this device's copy and 20 the other's. With 500 s here and 900 s there,
  // platform 20 must win; with the times swapped, platform 10.
  for (const Case& c : {Case{500, 900, 20}, Case{900, 500, 10}}) {
    SCOPED_TRACE(std::to_string(c.mine) + " here, " + std::to_string(c.theirs) + " on the other device");
    TearDown();
    SetUp();
    log.Clear();
    PutCloud(Document(static_cast<float>(c.mine), 10), c.mine);
    PutCloud(Document(static_cast<float>(c.theirs), 20), c.theirs, true);
    LocalPlayTime(1.0f);
    ReadyGame();
    SignInAndLoad();
    // Passing true reads the other device's copy. Once the conflict is settled it is gone, and the
    // winner's play time is on the copy that remains.
    EXPECT_FALSE(account().ReadCopy(GooglePlayManager::SavedGameName, true)) << "the conflict is settled";
    EXPECT_EQ(Cloud().played.TotalSeconds(), std::max(c.mine, c.theirs));
    ASSERT_TRUE(SaveGame::Instance().ThereIsANewerSave);
    SaveGame::Instance().LoadNewerSave();
    EXPECT_EQ(SaveGame::Instance().LanderPlatform(), c.platform);
  }
}

TEST_F(GooglePlayManagerTest, ACloudCopyIsHandedOverOnlyOnceTheGameIsReady) {
  PutCloud(Document(900.0f, 12), 900);
  LocalPlayTime(5.0f);
  SignInAndLoad();
  // The read is finished although there is no game, so the copy is held back by the missing game
  // and not by a slow account.
  EXPECT_EQ(account().calls.Count("Read"), 1);
  EXPECT_FALSE(SaveGame::Instance().ThereIsANewerSave) << "no game yet";
  Frames(20);
  EXPECT_FALSE(SaveGame::Instance().ThereIsANewerSave);
  ReadyGame();
  Frames(2);
  EXPECT_TRUE(SaveGame::Instance().ThereIsANewerSave);
  EXPECT_EQ(SaveGame::Instance().LanderPlatform(), 3) << "offered, not adopted";
}

TEST_F(GooglePlayManagerTest, ABadCloudDocumentIsLoggedKeptAsideAndNeverOffered) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool keptAside;
  };
  const auto text = [](const std::string& t) { return GooglePlayManager::EncodeText(t); };
  // Three bytes end in half a UTF-16 unit, and the bytes 00 D8 are a high surrogate with no low
  // one after it, so both fail before any JSON is parsed. The last three decode well but are cut
  // short, are not an object, or lack PlayTime.
  const Case cases[] = {
      {"empty: a new account", {}, false},
      {"an odd count of bytes", {'{', 0, '}'}, true},
      {"a lone surrogate", {'{', 0, 0x00, 0xD8, '}', 0}, true},
      {"not JSON", text("{\"PlayTime\":"), true},
      {"an array", text("[1, 2]"), true},
      {"no play time", text("{\"coins\":\"5\"}"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    log.Clear();
    // The copy claims 9000 s against 1 s locally, so the time is no reason to turn it down; only
    // the content is.
    ASSERT_TRUE(account().WriteCopy(GooglePlayManager::SavedGameName, {c.bytes, "", TimeSpan::FromSeconds(9000)}));
    LocalPlayTime(1.0f);
    ReadyGame();
    SignInAndLoad();
    Frames(3);
    EXPECT_FALSE(SaveGame::Instance().ThereIsANewerSave);
    EXPECT_EQ(Preferences::HasKey(GooglePlayManager::RejectedCloudSaveKey), c.keptAside);
    // Each rejected document logs exactly one error. An empty copy is the normal state of a new
    // account and logs none.
    EXPECT_EQ(log.Errors(), c.keptAside ? 1 : 0);
    EXPECT_EQ(manager().state, State::LoggedIn);
    EXPECT_EQ(SaveGame::Instance().LanderPlatform(), 3) << "the local save stays";
  }
}

TEST_F(GooglePlayManagerTest, AnswersThatComeAfterASignOutOrASecondSignInTouchNothing) {
  struct Case {
    const char* what;
    const char* slowOperation;
    bool secondSignIn;
  };
  const Case cases[] = {
      {"an open answered after a sign-out", "open", false},
      {"a commit answered after a sign-out", "commit", false},
      {"an open answered during a second sign-in", "open", true},
      {"a commit answered during a second sign-in", "commit", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    log.Clear();
    SignInAndLoad();
    ASSERT_EQ(manager().state, State::LoggedIn);
    // The delays are set after the first sign-in so that it runs at normal speed. The slow answer
    // needs 6 frames and a second authentication 12, which makes the old answer arrive while the
    // new sign-in is still waiting.
    account().settings.operations[c.slowOperation].delayFrames = 6;
    account().settings.operations["authenticate"].delayFrames = 12;
    const std::string text = Document(100.0f, 4);
    manager().Save(text, TimeSpan::FromSeconds(100), false);
    Frames(2);
    if (c.secondSignIn) {
      bool ended = false;
      // The coroutine uses the lambda's captures after each wait, so both the lambda and the flag
      // must live until it ends; the 30 frames below finish it inside this block.
      auto run = [&]() -> Routine {
        co_await manager().LoginAndLoad();
        ended = true;
      };
      manager().StartRoutine(run());
      // With the 2 frames before it this makes 10 since the save: past the old answer, but short
      // of the 12 frames the sign-in needs.
      Frames(8);
      EXPECT_EQ(manager().state, State::LoggingIn) << "the old answer did not end the sign-in";
      EXPECT_FALSE(ended);
      Frames(30);
      EXPECT_TRUE(ended);
      EXPECT_EQ(manager().state, State::LoggedIn);
    } else {
      manager().Logout();
      Frames(20);
      EXPECT_EQ(manager().state, State::Activated);
      EXPECT_FALSE(manager().LoggedIn());
    }
    EXPECT_TRUE(log.Contains("came after a sign-in or sign-out; ignored"));
    EXPECT_FALSE(log.Contains("returned from saving a game")) << "a stale commit answer logs nothing";
  }
}

// The newer-copy message without a GUI scene.
class NewerSaveTest : public GooglePlayManagerTest {
 protected:
  void SetUp() override {
    GooglePlayManagerTest::SetUp();
    Scene("Newer", R"({"objects": [{"template": "NewerSavedDataMessage"}]})");
    SceneManager::Get().LoadNow("Newer");
    Frames(1);
  }
  NewerSave& view() { return *Object::FindFirst<NewerSave>(true); }
};

TEST_F(NewerSaveTest, CancellingKeepsTheLocalSaveAndReplacesTheCloudCopyOnlyWhenItCan) {
  for (bool signedIn : {true, false}) {
    SCOPED_TRACE(signedIn ? "signed in" : "signed out");
    TearDown();
    SetUp();
    log.Clear();
    PutCloud(Document(900.0f, 12), 900);
    LocalPlayTime(5.0f);
    ReadyGame();
    SignInAndLoad();
    ASSERT_TRUE(SaveGame::Instance().ThereIsANewerSave);
    // The sign-out has to come after the load, since without a sign-in there would be no newer
    // copy to turn down.
    if (!signedIn) manager().Logout();
    view().ShowNewerSave();
    EXPECT_TRUE(view().Visible);
    view().CancelClick();
    Frames(8);
    EXPECT_FALSE(SaveGame::Instance().ThereIsANewerSave);
    EXPECT_EQ(SaveGame::Instance().LanderPlatform(), 3);
    // The local save has about 5 s, far behind the cloud's 900 s, so a plain save would be
    // refused. Signed out, nothing can be written and the 900 s stay.
    EXPECT_EQ(Cloud().played.TotalSeconds() < 900, signedIn) << "forced over the cloud's longer time";
    EXPECT_EQ(log.Contains("the cloud copy stays and is offered again"), !signedIn);
    // Dropping both the preferences and the save in memory forces the next read to come from what
    // was stored.
    Preferences::Forget();
    SaveGame::Forget();
    EXPECT_EQ(SaveGame::Instance().LanderPlatform(), 3) << "the local save was stored either way";
  }
}

// The engine's rule: a routine ends with its host's object deactivated. The account button
// lives in the menu, which it closes; its sign-in still finishes.
TEST_F(GooglePlayManagerTest, TheAccountButtonsSignInFinishesThoughTheMenuClosingDeactivatesIt) {
  const std::string button = R"({"name": "Account", "components": [{"type": "quor.BoxCollider2D", "Size": [50, 50]},
      {"type": "GooglePlayButton", "Login": "Gui/Menu/Account/LoginIcon", "Logout": "Gui/Menu/Account/LogoutIcon"}],
      "children": [{"name": "LoginIcon"}, {"name": "LogoutIcon"}]})";
  Scene("Gui", GuiSceneJson(1000, 600,
                            R"({"name": "Views", "components": [{"type": "GuiViews", "MenuPlatform": "Gui/Menu"}]},
                               {"name": "Menu", "components": [{"type": "GuiView"}], "children": [)" + button + "]}",
                            R"("Views": "Gui/Views")"));
  SceneManager::Get().LoadNow("Gui");
  Frames(2);
  PutCloud(Document(900.0f, 12), 900);
  LocalPlayTime(5.0f);
  ReadyGame();
  auto* account = Object::FindFirst<GooglePlayButton>(true);
  GuiView* menu = Gui::Views()->MenuPlatform.Get();
  ASSERT_TRUE(account && menu);
  menu->ShowAnimated();
  account->ShowAnimated();
  EXPECT_TRUE(account->Login->ActiveSelf());
  EXPECT_FALSE(account->Logout->ActiveSelf());

  // This routine is the control: hosted on the button, it must stop when the button is
  // deactivated. That shows that the sign-in finished because it runs on another host, not because
  // routines outlive their object.
  bool hostedOnButtonEnded = false;
  auto onButton = [&]() -> Routine {
    co_await NextFrame();
    hostedOnButtonEnded = true;
  };
  account->StartRoutine(onButton());
  account->OnClick();
  // Checked before any frame runs: the click itself closes the menu and blocks further touches.
  EXPECT_FALSE(account->GetObject().ActiveInHierarchy()) << "the menu closed";
  EXPECT_FALSE(account->TouchEnabled()) << "no second click while it runs";
  Frames(12);
  EXPECT_FALSE(hostedOnButtonEnded) << "a routine on the button stopped with it";
  EXPECT_EQ(manager().state, State::LoggedIn);
  EXPECT_TRUE(SaveGame::Instance().ThereIsANewerSave) << "the load ran to its end";
  EXPECT_TRUE(account->TouchEnabled());

  // The menu comes first again, since the button is its child and was deactivated along with it.
  menu->ShowAnimated();
  account->ShowAnimated();
  EXPECT_FALSE(account->Login->ActiveSelf());
  EXPECT_TRUE(account->Logout->ActiveSelf());
  account->OnClick();
  EXPECT_EQ(manager().state, State::Activated) << "signed in, the button signs out";
  EXPECT_FALSE(menu->Visible);
}

}  // namespace quor::testing::googleplay
