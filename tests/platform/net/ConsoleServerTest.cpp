/*
 * Talks to a running console server over HTTP and checks who is answered, on which thread commands
 * run and what comes back. The fixture registers a command and a file route, starts the server,
 * and sends requests from a second thread while the test thread runs frames. Commands wait for
 * those frames, so a test that runs none sees the busy answer instead. The token made at each
 * start must go with a request, and the tests read it from the server when they build the headers.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <future>

#include "platform/net/ConsoleCommands.h"
#include "platform/net/ConsoleServer.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

// A console on a free port of 127.0.0.1 with one command and one file route; requests go out on
// another thread while the test runs frames, as a developer's would while the game plays.
class ConsoleServerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    tokenFile = Paths::PersistentData() + "/console-token";
    // The handler changes plain ints of the fixture without a lock, which works because it runs on
    // the main thread, the one that also reads them. It counts its runs there so that a test can
    // prove it.
    ConsoleCommands::Register("add", "adds a number to the total", [this](const std::vector<std::string>& args) {
      mainThreadRuns += std::this_thread::get_id() == mainThread ? 1 : 0;
      for (const auto& a : args) total += std::stoi(a);
      return "total " + std::to_string(total);
    });
    picture = Paths::PersistentData() + "/Milestone1.png";
    // The first byte lies outside ASCII, so the download check also covers binary content.
    ASSERT_TRUE(Files::WriteAtomic(picture, std::string("\x89PNG-bytes")));
    ConsoleCommands::AddRoute("^/pictures/(.*)$", "(GET|HEAD)",
                              [this](const std::vector<std::string>& captures, const std::string&) {
                                // Index 1 holds the text matched by the group in the pattern, here
                                // the picture's name.
                                if (captures[1] != "Milestone1") return ConsoleAnswer::NotFound();
                                return ConsoleAnswer::Download(picture, "image/png", "Milestone1.png");
                              });
    // Port 0 lets the system pick a free one, which server.Port() reports afterwards. The route
    // and the command are in place before the first request can come.
    ASSERT_TRUE(server.Start(0, tokenFile));
  }
  void TearDown() override {
    // Stopped before the base takes the engine down, so that no request is still being served
    // while it goes.
    server.Stop();
    EngineTest::TearDown();
  }

  // Sends a request and runs frames until its answer comes.
  httplib::Result Send(std::function<httplib::Result(httplib::Client&)> request) {
    // The client call blocks until it is answered, and the answer may need a frame from this
    // thread. Calling it here directly would leave both sides waiting.
    auto answer = std::async(std::launch::async, [this, request] {
      httplib::Client client("127.0.0.1", server.Port());
      client.set_connection_timeout(2, 0);
      // Bounds the loop below: without an answer the client gives up, the future becomes ready and
      // the result tests false.
      client.set_read_timeout(5, 0);
      return request(client);
    });
    while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) Frames(1);
    return answer.get();
  }
  // Reads the token at each call, since a new start replaces it.
  httplib::Headers WithToken() const { return {{ConsoleServer::TokenHeader, server.Token()}}; }

  ConsoleServer server;
  std::string tokenFile, picture;
  std::thread::id mainThread = std::this_thread::get_id();
  int total = 0, mainThreadRuns = 0;
};

TEST_F(ConsoleServerTest, ACommandRunsOnTheMainThreadAndAnswersItsText) {
  auto res = Send([&](httplib::Client& c) { return c.Post("/command", WithToken(), "add 2 3", "text/plain"); });
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "total 5");
  EXPECT_EQ(total, 5);
  EXPECT_EQ(mainThreadRuns, 1);

  // An unknown command is still an answered request; its text names the command without the
  // arguments.
  res = Send([&](httplib::Client& c) { return c.Post("/command", WithToken(), "nosuch 1", "text/plain"); });
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "Unknown command: nosuch");
  res = Send([&](httplib::Client& c) { return c.Get("/help", WithToken()); });
  ASSERT_TRUE(res);
  EXPECT_NE(res->body.find("add  adds a number to the total"), std::string::npos);
}

TEST_F(ConsoleServerTest, ARequestWithoutTheRightTokenChangesNothing) {
  // No header, an empty token, the right token with one character added, and a wrong one of the
  // right length. Comparing only the start or only the length would let one of these through.
  const std::vector<httplib::Headers> refused = {{}, {{ConsoleServer::TokenHeader, ""}},
                                                 {{ConsoleServer::TokenHeader, server.Token() + "0"}},
                                                 {{ConsoleServer::TokenHeader, std::string(server.Token().size(), '0')}}};
  for (const auto& headers : refused) {
    auto res = Send([&](httplib::Client& c) { return c.Post("/command", headers, "add 7", "text/plain"); });
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
    res = Send([&](httplib::Client& c) { return c.Get("/pictures/Milestone1", headers); });
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
  }
  // The refused commands would each have added 7.
  EXPECT_EQ(total, 0);
}

TEST_F(ConsoleServerTest, OnlyTheLoopbackAddressWithTheTokenIsAllowed) {
  const std::string token = "0123456789abcdef";
  struct Case {
    std::string address, sent, expected;
    bool allowed;
  };
  // Both loopback forms, IPv4 and IPv6, pass with the token. Other addresses fail even with the
  // right one. In the last case the two tokens match but are empty, and an empty expected token
  // admits nobody.
  const Case cases[] = {{"127.0.0.1", token, token, true},   {"::1", token, token, true},
                        {"10.0.0.7", token, token, false},   {"192.168.1.2", token, token, false},
                        {"127.0.0.1", "", token, false},     {"127.0.0.1", token + "x", token, false},
                        {"127.0.0.1", "", "", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ConsoleServer::Allowed(c.address, c.sent, c.expected), c.allowed) << c.address << " '" << c.sent << "'";
  }
}

TEST_F(ConsoleServerTest, TheTokenFileIsTheOwnersAloneAndEachStartMakesANewToken) {
  struct stat info {};
  ASSERT_EQ(::stat(tokenFile.c_str(), &info), 0);
  // The mask drops the file type bits; 0600 leaves reading and writing to the owner and nothing to
  // others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(Files::ReadText(tokenFile).value_or(""), server.Token() + "\n");
  EXPECT_EQ(server.Token().size(), 64u);
  const std::string first = server.Token();
  // Starts again without a Stop in between, which must succeed and replace the token.
  ASSERT_TRUE(server.Start(0, tokenFile));
  EXPECT_NE(server.Token(), first);
}

TEST_F(ConsoleServerTest, ARouteSendsItsFileAsADownloadAndAnythingElseIsNotFound) {
  auto res = Send([&](httplib::Client& c) { return c.Get("/pictures/Milestone1", WithToken()); });
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "\x89PNG-bytes");
  EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(res->get_header_value("Content-Disposition"), "attachment; filename=Milestone1.png");

  // HEAD gets the same status as GET but no body.
  res = Send([&](httplib::Client& c) { return c.Head("/pictures/Milestone1", WithToken()); });
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_TRUE(res->body.empty());

  // The first two paths match the route and are turned down by its handler, one for an unknown
  // name and one for an empty name. The third matches no route.
  for (const char* path : {"/pictures/Milestone2", "/pictures/", "/elsewhere"}) {
    res = Send([&](httplib::Client& c) { return c.Get(path, WithToken()); });
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404) << path;
  }
  // A file gone since the route named it.
  Files::Delete(picture);
  // The handler still names the file, so the missing file has to be noticed when the answer is
  // made.
  res = Send([&](httplib::Client& c) { return c.Get("/pictures/Milestone1", WithToken()); });
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
}

TEST_F(ConsoleServerTest, ARequestTheMainThreadDoesNotRunInTimeIsAnsweredBusy) {
  server.MainThreadWait = std::chrono::milliseconds(100);
  // Send is not used here because it would run the frames that let the command through.
  auto answer = std::async(std::launch::async, [this] {
    httplib::Client client("127.0.0.1", server.Port());
    return client.Post("/command", WithToken(), "add 1", "text/plain");
  });
  // No frames run meanwhile.
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  auto res = answer.get();
  ASSERT_TRUE(res);
  // With no frame to run it, the command is given up after the 100 ms set above and the client
  // hears 503 instead of waiting on.
  EXPECT_EQ(res->status, 503);
}

}  // namespace
}  // namespace quor::testing
