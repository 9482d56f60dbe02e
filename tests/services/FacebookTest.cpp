/*
 * Tests the Facebook manager, the profile pictures and the friend marker against an account read
 * from a fixture file and a small local server. A test writes the account, boots a scene with the
 * manager, then steps frames and checks the state, the recorded SDK calls and the server's hits.
 * The base fixture holds the server and these steps; the derived ones add a picture to load into,
 * or the marker with its message. The account has to be written before Boot, since the manager
 * starts there.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/services/FacebookService.h"
#include "platform/services/Services.h"
#include "platform/storage/Png.h"
#include "support/JpegBytes.h"
#include "interface/GuiButton.h"
#include "interface/TextSource.h"
#include "platform/scene/SceneManager.h"
#include "services/Facebook.h"
#include "services/FriendPlatform.h"
#include "services/FriendPlatformMessage.h"
#include "support/GuiScene.h"
#include "services/PositionServer.h"
#include "support/EngineTest.h"
#include "support/LocalPositionServer.h"

namespace quor::testing {
namespace {

using Facebook = Tarvik::Facebook;
using State = Facebook::ApiState;

class FacebookTest : public EngineTest {
 protected:
  // The folder may not exist yet in a fresh data directory, and an ofstream does not create one.
  void Write(const std::string& name, const nlohmann::json& json) {
    Files::CreateDirectories(Services::Folder());
    std::ofstream(Services::PathOf(name)) << json.dump();
  }
  // The account fixture with these knobs over a player with two friends.
  void Account(nlohmann::json knobs) {
    nlohmann::json account = {{"me", {{"id", "1234567890"}, {"name", "Player"}}},
                              {"friends", {{{"id", "111"}, {"name", "Ann"}}, {{"id", "222"}, {"name", "Bob"}}}},
                              {"graphApiBase", server.GraphBase()}};
    // update replaces whole top-level keys, so a "me" or "friends" knob drops the default record
    // instead of merging into it. An empty {} arrives as a JSON null, which update would refuse,
    // hence the condition.
    if (knobs.is_object()) account.update(knobs);
    Write("facebook.json", account);
  }
  // The short timeouts let the cases without an answer finish. With init set to "never", the 60
  // frames must be enough for the manager to give up, as the caller checks the state at once.
  void Boot(bool withClient = true) {
    Scene("Accounts", std::string(R"({"objects": [{"name": "Facebook", "components": [
        {"type": "Tarvik.Facebook", "SdkTimeout": 0.5, "SignInTimeout": 0.5})") +
                          (withClient ? R"(, {"type": "PositionServer"})" : "") + R"(]},
        {"name": "Picture", "components": [{"type": "quor.MeshRenderer", "Mesh": "Quad", "Material": "SplashPicture"}]}]})");
    SceneManager::Get().LoadNow("Accounts");
    Frames(60);
  }
  Facebook& facebook() { return Facebook::Instance(); }
  FacebookService& sdk() { return Services::Get().Facebook(); }

  // Runs a routine on the manager until it ends; bounded.
  void RunToEnd(Routine routine) {
    RoutineHandle h = facebook().StartRoutine(std::move(routine));
    // Frames move the routine on, while the pause gives the server and the download real time to
    // progress. After 2000 rounds the loop ends even if the routine still runs, so a stuck one
    // cannot hang the test.
    for (int i = 0; i < 2000 && h.IsRunning(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Lives as long as the test, so its hits and pictures carry over a Restart.
  LocalPositionServer server;
};

TEST_F(FacebookTest, StartFindsTheSdkAndAKeptSignIn) {
  struct Case {
    const char* what;
    nlohmann::json knobs;
    State state;
    bool readsBasics;
  };
  const Case cases[] = {
      {"a fresh start", {}, State::Initialized, false},
      {"a sign-in kept from the last run", {{"session", true}}, State::LoggedIn, true},
      {"an SDK that fails", {{"init", "error"}}, State::Unrecoverable, false},
      {"an SDK that never answers", {{"init", "never"}}, State::Unrecoverable, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Account(c.knobs);
    Boot();
    EXPECT_EQ(facebook().State, c.state);
    // Signed in, the manager asks for two things, the player and the friends; otherwise it must
    // ask for nothing.
    EXPECT_EQ(sdk().calls.Count("API"), c.readsBasics ? 2 : 0);
    EXPECT_EQ(facebook().Me.has_value(), c.readsBasics);
    EXPECT_EQ(sdk().calls.Count("LogInWithReadPermissions"), 0) << "no view asked";
  }
}

TEST_F(FacebookTest, SignInOutcomes) {
  struct Case {
    const char* what;
    std::string login;
    State state;
    const char* logged;
  };
  const Case cases[] = {
      {"signed in", "ok", State::LoggedIn, nullptr},
      {"cancelled", "cancel", State::Initialized, nullptr},
      {"failed", "error", State::Initialized, "Facebook error: The sign-in failed"},
      {"no answer", "never", State::Initialized, "did not answer the sign-in in time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    // The first case signs in, and a sign-in kept from it would make the later cases start as
    // LoggedIn.
    Files::Delete(Services::PathOf("facebook-session.json"));
    Account({{"login", c.login}});
    Boot();
    RunToEnd(facebook().LoginCoroutine());
    EXPECT_EQ(facebook().State, c.state);
    // The second recorded call should be the sign-in with its permissions. With fewer than two
    // calls an empty text is compared, so the check fails instead of reading past the end.
    EXPECT_EQ(sdk().calls.Names().size() >= 2 ? sdk().calls.Calls()[1].args : "", "public_profile,user_friends");
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
    if (c.state == State::LoggedIn) {
      ASSERT_TRUE(facebook().Me);
      EXPECT_EQ(facebook().Me->Id, "1234567890");
      EXPECT_EQ(facebook().FriendsIds(), (std::vector<std::string>{"111", "222"}));
      EXPECT_EQ(facebook().GetFriendName("222"), "Bob");
      // An id that is no friend's gives an empty name, not an error.
      EXPECT_EQ(facebook().GetFriendName("333"), "");
    }
  }
}

TEST_F(FacebookTest, GraphAnswersThatDoNotReadKeepOrCutWhatWasThere) {
  struct Case {
    const char* what;
    nlohmann::json knobs;
    std::optional<std::string> meName;
    std::vector<std::string> friends;
  };
  // Friends are read in order up to the first bad record: Ann stays, and C is lost though its own
  // record is good. A bad record of the player leaves Me empty but does not touch the friends, and
  // neither problem ends the sign-in.
  const Case cases[] = {
      {"a friend without an id ends the list", {{"friends", {{{"id", "111"}, {"name", "Ann"}}, {{"name", "Bob"}}, {{"id", "3"}, {"name", "C"}}}}},
       "Player", {"111"}},
      {"a record of mine without a name", {{"me", {{"id", "1"}}}}, std::nullopt, {"111", "222"}},
      {"an id that is a number, not a text", {{"me", {{"id", 1}, {"name", "X"}}}}, std::nullopt, {"111", "222"}},
      {"both requests fail", {{"failQueries", {"/me", "/me/friends"}}}, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    nlohmann::json knobs = c.knobs;
    knobs["session"] = true;
    Account(knobs);
    Boot();
    EXPECT_EQ(facebook().State, State::LoggedIn);
    EXPECT_EQ(facebook().Me ? std::optional(facebook().Me->Name) : std::nullopt, c.meName);
    EXPECT_EQ(facebook().FriendsIds(), c.friends);
  }
}

TEST_F(FacebookTest, SigningOutKeepsWhoThePlayerWasAndNoClientIsNeeded) {
  Account({{"session", true}});
  Boot(false);
  ASSERT_EQ(facebook().State, State::LoggedIn);
  facebook().Logout();
  EXPECT_EQ(facebook().State, State::Initialized);
  EXPECT_TRUE(facebook().Me);
  EXPECT_EQ(facebook().Friends.size(), 2u);
  // The sign-in is no longer kept for the next run.
  Restart();
  // No "session" knob here, so only a sign-in kept by the last run could make the state LoggedIn.
  Account({});
  Boot(false);
  EXPECT_EQ(facebook().State, State::Initialized);
}

// Width and height differ, 2 by 3, so a swap of the two would show in the size check. The buffer
// is 2 * 3 * 4 = 24 bytes, four for each pixel.
std::string TinyPng() {
  const std::vector<uint8_t> pixels(2 * 3 * 4, 200);
  const std::vector<uint8_t> png = Png::Encode(2, 3, 4, pixels.data());
  return {png.begin(), png.end()};
}

// Boots without a sign-in: pictures are loaded by id alone, and no test on this fixture logs in.
class ProfilePictureTest : public FacebookTest {
 protected:
  void SetUp() override {
    FacebookTest::SetUp();
    Account({});
    Boot();
  }
  Renderer& picture() { return *Object::FindByName("Picture")->GetComponent<MeshRenderer>(); }
  // The size of the picture's texture after loading it for id.
  std::pair<int, int> Load(const std::string& id) {
    // A failed load leaves the earlier texture in place, so the size is then that of the picture
    // before; 0 by 0 means there is no texture at all.
    RunToEnd(Facebook::LoadUserImage(id, Ref<Renderer>(&picture())));
    auto texture = picture().GetMaterial()->MainTexture();
    return {texture ? texture->Width() : 0, texture ? texture->Height() : 0};
  }
  std::string Cached(const std::string& id) { return Facebook::CacheFolder() + id; }
};

std::string TinyJpeg() {
  const std::vector<uint8_t> jpeg = JpegPicture();
  return {jpeg.begin(), jpeg.end()};
}

// PNG, and JPEG as photo services send.
TEST_F(ProfilePictureTest, AGoodPictureIsCachedAndServedFromTheCacheAfterwards) {
  struct Case {
    const char* what;
    std::string id;
    std::string missing;
    std::string picture;
    std::pair<int, int> size;
  };
  const std::vector<Case> cases = {{"a PNG", "123", "999", TinyPng(), {2, 3}},
                                   {"a JPEG", "124", "998", TinyJpeg(), {16, 16}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The server keeps counting through both cases, so each looks only at the hits from here on.
    const size_t hits = server.PictureHits().size();
    Load(c.missing);  // nothing served: nothing kept
    server.SetPicture(c.id, c.picture);
    EXPECT_EQ(Load(c.id), c.size);
    ASSERT_TRUE(Files::Exists(Cached(c.id)));
    EXPECT_EQ(*Files::ReadBytes(Cached(c.id)), std::vector<uint8_t>(c.picture.begin(), c.picture.end()));

    // Later loads, in this run and the next, read the cache even when the picture changed.
    server.SetPicture(c.id, "changed");
    EXPECT_EQ(Load(c.id), c.size);
    Restart();
    Account({});
    Boot();
    EXPECT_EQ(Load(c.id), c.size);
    const std::vector<std::string> all = server.PictureHits();
    const std::vector<std::string> asked(all.begin() + static_cast<long>(hits), all.end());
    // Two hits in all for this case: the missing id once and the good one once, though the good
    // one was loaded three times, the last time after a restart.
    EXPECT_EQ(asked, (std::vector<std::string>{c.missing, c.id}));
    EXPECT_FALSE(Files::Exists(Cached(c.missing)));
  }
}

TEST_F(ProfilePictureTest, BrokenDownloadsAndHostileIdsLeaveNothingBehind) {
  const std::string png = TinyPng();
  struct Case {
    const char* what;
    std::string id;
    std::string served;
    int status;
    bool asked;
  };
  // The last three ids must be refused before any request, so asked is false. The others reach the
  // server, but what comes back fails on its status or on decoding.
  const Case cases[] = {
      {"a truncated picture", "201", png.substr(0, png.size() / 2), 200, true},
      {"a truncated JPEG", "204", TinyJpeg().substr(0, TinyJpeg().size() * 2 / 3), 200, true},
      {"a page that is no picture", "202", "<html>", 200, true},
      {"a server error", "203", png, 500, true},
      {"an id that climbs out of the cache", "../../etc/passwd", png, 200, false},
      {"an id with a query", "1?x=2", png, 200, false},
      {"an empty id", "", png, 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.SetPicture(c.id, c.served, c.status);
    const size_t hits = server.PictureHits().size();
    // The texture itself is compared and not its size, so a replacement of equal size would also
    // show.
    auto before = picture().GetMaterial()->MainTexture();
    Load(c.id);
    EXPECT_EQ(picture().GetMaterial()->MainTexture(), before) << "the picture changed";
    EXPECT_EQ(server.PictureHits().size(), hits + (c.asked ? 1 : 0));
    // The server error carries a whole PNG as its body, so there the status alone has to keep it
    // out of the cache.
    EXPECT_TRUE(Files::List(Facebook::CacheFolder()).empty());
  }
  EXPECT_FALSE(Files::Exists(DataDir() + "/etc"));
}


// A friend's marker over a platform and the message it opens, with their pictures.
class FriendMarkerTest : public FacebookTest {
 protected:
  // The marker and the message go in first. Boot then loads the manager's scene, and both are
  // still found afterwards.
  void SetUp() override {
    FacebookTest::SetUp();
    Account({});
    Scene("Gui", GuiSceneJson(1280, 720, R"({"template": "FriendPlatform"}, {"template": "FriendPlatformMessage"})"));
    SceneManager::Get().LoadNow("Gui");
    Boot();
  }
  // Gives 0 for a missing renderer or texture, so it can be polled while a picture is still
  // loading.
  static int PictureWidth(const Ref<Renderer>& renderer) {
    auto texture = renderer ? renderer->GetMaterial()->MainTexture() : nullptr;
    return texture ? texture->Width() : 0;
  }
  // Asks done once more at the end, so the result is false after 2000 rounds without success. done
  // may run many times and should only look, not change anything.
  template <class F>
  bool FramesUntil(F done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
};

TEST_F(FriendMarkerTest, TheMarkerShowsTheFriendsPictureAndOpensTheirMessage) {
  server.SetPicture("111", TinyJpeg());
  FriendPlatform* marker = FriendPlatform::Find();
  FriendPlatformMessage* message = FriendPlatformMessage::Find();
  ASSERT_TRUE(marker && message);
  marker->ShowFriend({"111", 40, "", "Ann", ""});
  EXPECT_TRUE(marker->Visible);
  // The JPEG is 16 pixels wide, so this width shows that the download has arrived on the marker.
  ASSERT_TRUE(FramesUntil([&] { return PictureWidth(marker->Picture) == 16; }));

  // Opens the message twice, since each of its two buttons has to close it. The wait after the
  // press allows for a message that takes some frames to go.
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    marker->Button->Click();
    EXPECT_TRUE(message->Visible);
    EXPECT_EQ(message->NameText->ActualText(), "Ann");
    ASSERT_TRUE(FramesUntil([&] { return PictureWidth(message->Picture) == 16; })) << "from the cache";
    (yes ? message->YesButton : message->NoButton)->Click();
    EXPECT_TRUE(FramesUntil([&] { return !message->Visible; }));
  }
  EXPECT_EQ(server.PictureHits(), std::vector<std::string>{"111"}) << "asked for once";
  // With a shared material, a picture set on one would show on the other.
  EXPECT_NE(marker->Picture->GetMaterial(), message->Picture->GetMaterial()) << "each picture its own";
}

}  // namespace
}  // namespace quor::testing
