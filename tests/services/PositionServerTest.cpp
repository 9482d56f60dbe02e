/*
 * Runs the position server client and the Facebook manager against a local server that records
 * requests and gives scripted answers. Tests that send requests write the settings files first,
 * script the answers, load a scene with both components, then run frames until nothing is in
 * flight. After that they compare the recorded requests, the token in the save game, the friends
 * list and the log. Settings, stored token and scripts have to be in place before the frames run,
 * because the client starts its requests by itself. The settings test is simpler and just reads
 * the file back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/SaveGame.h"
#include "platform/services/FacebookService.h"
#include "platform/services/Services.h"
#include "services/Facebook.h"
#include "services/PositionServer.h"
#include "support/EngineTest.h"
#include "support/LocalPositionServer.h"

namespace quor::testing {
namespace {

using Behaviour = LocalPositionServer::Behaviour;
using TokenHeader = LocalPositionServer::TokenHeader;
using Facebook = Tarvik::Facebook;

// The server belongs to the fixture, not to the engine, so its recorded requests and scripted
// answers survive Restart(). Tests that restart therefore compare counts with an earlier count, or
// script the path anew for each case.
class PositionServerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    server.Seed("111", {"37", "Max"});
    server.Seed("222", {"12", "Orbeck"});
  }

  // The settings files of a signed-in player with two friends, against the local server.
  void WriteSettings(bool session = true, nlohmann::json friends = nullptr) {
    // A null value selects the two default friends, while an empty JSON array is not null and
    // means a player without friends. The ids match the seeded ones, so the server has a position
    // for both.
    if (friends.is_null()) friends = {{{"id", "111"}, {"name", "Ann"}}, {{"id", "222"}, {"name", "Bob"}}};
    Write("facebook.json", {{"session", session},
                            {"me", {{"id", "1234567890"}, {"name", "Player"}}},
                            {"friends", friends},
                            {"token", "EAAGtest"}});
    // The timeout of 1.0 is what the time-out cases rely on: their scripted answers carry 3.0 and
    // so arrive too late.
    Write("position-server.json", {{"baseAddress", server.Address()},
                                   {"signingKey", TestSigningKey()},
                                   {"platform", "Android"},
                                   {"device", "Pixel 3"},
                                   {"timeout", 1.0}});
  }
  void Write(const std::string& name, const nlohmann::json& json) {
    // An output stream does not create missing folders, so the folder comes first. The stream is a
    // temporary that closes at the end of its statement, which puts the whole file on disk before
    // the scene reads it.
    Files::CreateDirectories(Services::Folder());
    std::ofstream(Services::PathOf(name)) << json.dump();
  }

  // Starts the Facebook manager and the client, as the game scene has them.
  void Boot(const std::string& storedToken = "", bool debugRequests = false) {
    // The token goes into the save game before the scene loads, because it decides the client's
    // first step: an empty one leads to a registration, a stored one goes straight to the report
    // and the friends.
    SaveGame::Instance().SetPositionServerToken(storedToken);
    Scene("Accounts", std::string(R"({"objects": [{"name": "Facebook", "components": [{"type": "Tarvik.Facebook"},
        {"type": "PositionServer", "debugRequests": )") + (debugRequests ? "true" : "false") + "}]}]}");
    SceneManager::Get().LoadNow("Accounts");
  }

  // Frames until the client has nothing in flight (and at least a few have run); bounded.
  void Settle() {
    // The server answers in real time while the engine's clock is virtual, hence the short sleep
    // after each frame. The idle check starts at i = 6, after seven frames, since a client that
    // has not yet begun its requests also looks idle. 3000 rounds of 2 ms give the client at least
    // 6 seconds.
    for (int i = 0; i < 3000; ++i) {
      Frames(1);
      if (i > 5 && Idle()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    FAIL() << "the client never settled";
  }
  bool Idle() const {
    const PositionServer& c = PositionServer::Instance();
    // A Facebook manager that is still uninitialized counts as busy, because the client's requests
    // wait for the sign-in.
    return !c.Registering && !c.UpdatingFriends && c.RequestsInFlight() == 0 &&
           Facebook::Instance().State != Facebook::ApiState::Uninitialized;
  }
  std::string Token() { return SaveGame::Instance().PositionServerToken(); }
  PositionServer& client() { return PositionServer::Instance(); }

  void ExpectEveryRequestWellFormed() {
    // The server notes what it finds wrong with a request in its problem field, so an empty text
    // means the request was accepted as well formed. Path and body are printed to show which one
    // failed.
    for (auto& r : server.Requests()) EXPECT_EQ(r.problem, "") << r.path << ": " << r.body;
  }

  LocalPositionServer server;
};

TEST_F(PositionServerTest, ASignedInStartRegistersThenReportsAndFetchesFriendsInTheOrderGiven) {
  WriteSettings();
  // The report and the friends run at once; only the friends answer brings a token here.
  server.Set("/update", {200, std::nullopt, LocalPositionServer::TokenHeader::Dropped});
  Boot();
  Settle();
  ExpectEveryRequestWellFormed();
  // The registration first; the report and the friends request go together after it.
  const auto requests = server.Requests();
  // An assertion rather than an expectation, since the lines below index into the list.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].path, "/register");
  // The body is form encoded: the space in "Pixel 3" becomes a plus sign, and the comma between
  // friend ids further down becomes %2C.
  EXPECT_EQ(requests[0].body, "user=1234567890&access_token=EAAGtest&version=15&platform=Android&device=Pixel+3");
  ASSERT_EQ(server.Requests("/update").size(), 1u);
  ASSERT_EQ(server.Requests("/friends").size(), 1u);
  // The report ends in token-1, the token from the registration, which shows that it waited for
  // that answer. Position and character are read from the save game, so the test does not depend
  // on their defaults.
  EXPECT_EQ(server.Requests("/update")[0].body,
            "position=" + std::to_string(SaveGame::Instance().MaxLanderPlatform()) + "&character=" +
                SaveGame::Instance().CurrentCharacter() +
                "&user=1234567890&access_token=EAAGtest&version=15&platform=Android&device=Pixel+3&token=token-1");
  // rfind with start position 0 can match at the very beginning only, which makes this a test for
  // a prefix.
  EXPECT_EQ(server.Requests("/friends")[0].body.rfind("friends=111%2C222&user=1234567890&", 0), 0u);

  ASSERT_EQ(client().FriendsList.size(), 2u);
  EXPECT_EQ(client().FriendsList[0].Id, "111");
  EXPECT_EQ(client().FriendsList[0].Position, 37);
  EXPECT_EQ(client().FriendsList[0].Character, "Max");
  EXPECT_EQ(client().FriendsList[0].Name, "Ann");
  EXPECT_EQ(client().FriendsList[1].Name, "Bob");
  // The report's answer carries no token, so the friends answer brings the last one issued, and it
  // replaces token-1 whichever of the two answers lands first.
  EXPECT_EQ(Token(), server.LastToken());
}

TEST_F(PositionServerTest, RegistrationOutcomes) {
  struct Case {
    const char* what;
    Behaviour answer;
    bool tokenStored;  // the answer's token, else none
    const char* logged;
  };
  // The token counts on a successful answer only: a 500 that carries a fresh one stores nothing.
  // The garbage body does no harm, as the token is taken from the header. A missing or empty token
  // is no error and logs nothing.
  const Case cases[] = {
      {"a token", {}, true, nullptr},
      {"a server error", {500, std::nullopt, TokenHeader::Fresh}, false, "PositionServer.Register error: HTTP status 500"},
      {"a garbage body", {200, std::string("\x01\xff{["), TokenHeader::Fresh}, true, nullptr},
      {"a time-out", {200, std::nullopt, TokenHeader::Fresh, 3.0}, false, "PositionServer.Register error: The request timed out"},
      {"no token", {200, std::nullopt, TokenHeader::Dropped}, false, nullptr},
      {"an empty token", {200, std::nullopt, TokenHeader::Empty}, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    WriteSettings();
    server.Set("/register", c.answer);
    // The list of requests still holds those of earlier cases, so the check below expects one more
    // than this count.
    const size_t before = server.Requests("/update").size();
    Boot();
    Settle();
    ExpectEveryRequestWellFormed();
    // The callback runs whatever the answer: the report and the friends follow.
    EXPECT_EQ(server.Requests("/update").size(), before + 1);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
    // The report carries the registration's token when there is one.
    EXPECT_EQ(server.Requests("/update").back().body.find("&token=") != std::string::npos, c.tokenStored);
  }
}

TEST_F(PositionServerTest, ReportOutcomesSetTheTokenOnlyFromAHeader) {
  struct Case {
    const char* what;
    Behaviour answer;
    std::string token;  // "*": the answer's
  };
  // Unlike a registration, a report takes over a token even from a 500 answer. Without a usable
  // header, or when the answer comes too late, the token already stored stays.
  const Case cases[] = {
      {"a token", {}, "*"},
      {"a server error with a token", {500, std::nullopt, TokenHeader::Fresh}, "*"},
      {"no token", {200, std::nullopt, TokenHeader::Dropped}, "stored"},
      {"an empty token", {200, std::nullopt, TokenHeader::Empty}, "stored"},
      {"a time-out", {200, std::nullopt, TokenHeader::Fresh, 3.0}, "stored"},
      {"a server error without a token", {500, std::nullopt, TokenHeader::Dropped}, "stored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    WriteSettings(true, nlohmann::json::array());  // no friends: the report alone
    server.Set("/update", c.answer);
    Boot("stored");
    Settle();
    ExpectEveryRequestWellFormed();
    // The server makes its token during the run, so the table marks it with "*" and it is looked
    // up here.
    EXPECT_EQ(Token(), c.token == "*" ? server.LastToken() : c.token);
  }
}

TEST_F(PositionServerTest, FriendsOutcomes) {
  const std::string good = R"([{"id":"222","position":"900","character":"Orbeck","push_id":null},
                               {"id":"111","position":"5","character":null,"push_id":"p"}])";
  // The first record is valid and the second has a bare number where a string is expected.
  // Decoding stops there, which leaves 111 in the list.
  const std::string numeric = R"([{"id":"111","position":"5","character":"Max","push_id":null},
                                  {"id":"222","position":7,"character":"Max","push_id":null}])";
  struct Case {
    const char* what;
    Behaviour answer;
    std::vector<std::string> ids;  // the list after the answer
    std::string token;             // "*": the answer's
    const char* logged;
  };
  const std::vector<std::string> kept{"kept"};
  // A failed request keeps the old list, while a 200 with an unreadable body has already emptied
  // it, and records decoded before the fault remain. The token is taken over only after the whole
  // list has been read, so decoding errors leave "stored" in place. A 401 clears the token. The
  // position 4294967296 is 2 to the power of 32, one more than 32 bits can hold.
  const Case cases[] = {
      {"positions", {200, good, TokenHeader::Fresh}, {"222", "111"}, "*", nullptr},
      {"a server error", {500, good, TokenHeader::Fresh}, kept, "stored", "PositionServer.Friends error: HTTP status 500"},
      {"a token turned down", {401, std::nullopt, TokenHeader::Dropped}, kept, "", "the token is dropped"},
      {"a time-out", {200, good, TokenHeader::Fresh, 3.0}, kept, "stored", "timed out"},
      {"a garbage body", {200, std::string("<html>"), TokenHeader::Fresh}, {}, "stored", "Exception decoding friends list: "},
      {"a numeric position", {200, numeric, TokenHeader::Fresh}, {"111"}, "stored", "Exception decoding friends list: "},
      {"a missing member", {200, std::string(R"([{"id":"111","position":"5"}])"), TokenHeader::Fresh}, {}, "stored",
       "Exception decoding friends list: a record has no \"character\""},
      {"a position past 32 bits", {200, std::string(R"([{"id":"1","position":"4294967296","character":null,"push_id":null}])"),
                                   TokenHeader::Fresh}, {}, "stored", "Exception decoding friends list: "},
      {"no token", {200, good, TokenHeader::Dropped}, {"222", "111"}, "stored", nullptr},
      {"an empty token", {200, good, TokenHeader::Empty}, {"222", "111"}, "stored", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    WriteSettings();
    // The report's answer must not bring a token here, or it could replace the stored one and hide
    // what the friends answer did.
    server.Set("/update", {200, std::nullopt, TokenHeader::Dropped});
    server.Set("/friends", c.answer);
    Boot("stored");
    // A marker record, set after the client exists and before its answers are handled. If "kept"
    // is still there at the end, the answer did not touch the list.
    client().FriendsList = {{"kept", 1, "", "", ""}};
    Settle();
    ExpectEveryRequestWellFormed();
    std::vector<std::string> ids;
    for (auto& f : client().FriendsList) ids.push_back(f.Id);
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(Token(), c.token == "*" ? server.LastToken() : c.token);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
  }
}

TEST_F(PositionServerTest, FriendsAnswerNamesComeFromTheFacebookListAndStrangersStayNameless) {
  WriteSettings();
  // Id 999 is not among the Facebook friends, so its record stays in the list with an empty name.
  // Names are matched by id, not by place in the list.
  server.Set("/friends", {200, std::string(R"([{"id":"111","position":"5","character":"Max","push_id":null},
      {"id":"999","position":"6","character":"Max","push_id":null}])"), TokenHeader::Fresh});
  Boot();
  Settle();
  ASSERT_EQ(client().FriendsList.size(), 2u);
  EXPECT_EQ(client().FriendsList[0].Name, "Ann");
  EXPECT_EQ(client().FriendsList[1].Name, "");
}

TEST_F(PositionServerTest, WhatIsSentAndWhen) {
  // Not signed in: nothing at all.
  WriteSettings(false);
  Boot();
  Settle();
  // Direct calls are tried as well, since the rule has to hold for them and not just for the
  // start.
  client().SendPosition();
  client().UpdateFriends();
  Settle();
  EXPECT_TRUE(server.Requests().empty());

  // A stored token: no registration, the report and the friends at once.
  Restart();
  // The data folder survives the restart, so the settings without a session have to be
  // overwritten.
  WriteSettings();
  Boot("stored");
  Settle();
  EXPECT_EQ(server.Requests("/register").size(), 0u);
  EXPECT_EQ(server.Requests("/update").size(), 1u);
  EXPECT_EQ(server.Requests("/friends").size(), 1u);

  // Two landings within the minute: two reports, no second friends request.
  client().SendPosition();
  client().UpdateFriends();
  client().SendPosition();
  client().UpdateFriends();
  Settle();
  // One report from the start plus two from the calls makes three. The friends request sent at the
  // start still blocks both later ones.
  EXPECT_EQ(server.Requests("/update").size(), 3u);
  EXPECT_EQ(server.Requests("/friends").size(), 1u);
  // A minute later, or after signing out and in, they may go again.
  client().lastUpdateFriends = DateTime::Now() - TimeSpan::FromMinutes(1.5);
  // The time of the last request was moved back 1.5 minutes, past the one-minute limit, so the
  // test need not wait.
  client().UpdateFriends();
  Settle();
  EXPECT_EQ(server.Requests("/friends").size(), 2u);
  // Signing out forgets the token and the time of the last friends request, so the next player
  // neither uses the old token nor waits out the old limit.
  Facebook::Instance().Logout();
  EXPECT_EQ(Token(), "");
  EXPECT_FALSE(client().lastUpdateFriends);

  // No Facebook friends: no friends request.
  Restart();
  WriteSettings(true, nlohmann::json::array());
  const size_t before = server.Requests("/friends").size();
  Boot("stored");
  Settle();
  EXPECT_EQ(server.Requests("/friends").size(), before);
  ExpectEveryRequestWellFormed();
}

TEST_F(PositionServerTest, SettingsDecideWhetherAndWhereToSend) {
  struct Case {
    const char* what;
    std::string address, key;
    bool configured;
  };
  // An address needs https unless it is the local machine, and a key is required as well. The host
  // has to match as a whole: 127.0.0.1.example merely begins like the loopback address and names
  // another host.
  const Case cases[] = {
      {"the local server", server.Address(), TestSigningKey(), true},
      {"https", "https://positions.example", TestSigningKey(), true},
      {"plain http elsewhere", "http://positions.example", TestSigningKey(), false},
      {"plain http to a name that starts like the loopback", "http://127.0.0.1.example", TestSigningKey(), false},
      {"no key", server.Address(), "", false},
      {"nothing", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file is read anew on every call, so no restart is needed between cases. The fields left
    // out here show that a platform, device or timeout is not needed for complete settings.
    Write("position-server.json", {{"baseAddress", c.address}, {"signingKey", c.key}});
    EXPECT_EQ(PositionServer::ReadSettings().Complete(), c.configured);
  }
}

TEST_F(PositionServerTest, RequestLogsNeverShowTheTokens) {
  WriteSettings();
  Boot("", true);
  Settle();
  // Makes sure that request logging is really on. Without this line the loop below would also pass
  // on a log with no requests in it.
  EXPECT_TRUE(log.Contains("Request to " + server.Address() + "/update"));
  for (auto& line : log.Lines()) {
    // These are the Facebook token from the settings and the common start of the server's own
    // tokens, such as token-1.
    EXPECT_EQ(line.text.find("EAAGtest"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("token-"), std::string::npos) << line.text;
  }
}

}  // namespace
}  // namespace quor::testing
