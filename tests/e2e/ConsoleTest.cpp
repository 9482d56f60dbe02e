/*
 * Sends real HTTP requests to the console of a running game and checks both the answers and the
 * game's state. Start boots the game, registers the commands and opens the server, which leaves a
 * token in a file. Request reads that token, sends from a second thread and keeps the frames
 * running here until the answer is in. Start therefore has to come first in a test.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <future>

#include "collection/Selfies.h"
#include "core/Commands.h"
#include "core/Game.h"
#include "core/Milestones.h"
#include "core/SaveGame.h"
#include "platform/net/ConsoleServer.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

// The real game with its developer console open, as `quor --console` runs it.
class ConsoleTest : public EngineTest {
 protected:
  httplib::Result Request(std::function<httplib::Result(httplib::Client&, const httplib::Headers&)> send) {
    const httplib::Headers headers = {{ConsoleServer::TokenHeader, TokenFromFile()}};
    // The client call blocks until it is answered. On this thread it would stop the frames while
    // it waits, so it runs beside them; send and headers are copied in for that thread.
    auto answer = std::async(std::launch::async, [this, send, headers] {
      httplib::Client client("127.0.0.1", console.Port());
      // A request without an answer gives up after five seconds of reading, which also ends the
      // loop over frames.
      client.set_read_timeout(5, 0);
      return send(client, headers);
    });
    while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) Frames(1);
    return answer.get();
  }
  httplib::Result Send(const std::string& line) {
    return Request([line](httplib::Client& c, const httplib::Headers& h) { return c.Post("/command", h, line, "text/plain"); });
  }
  httplib::Result Get(const std::string& path) {
    return Request([path](httplib::Client& c, const httplib::Headers& h) { return c.Get(path, h); });
  }
  void Start() {
    ASSERT_GT(BootFromSplash(engine()), 0);
    Commands::Register();
    // Port 0 lets the system pick a free one; Request asks the server for the number.
    ASSERT_TRUE(console.Start(0, Paths::PersistentData() + "/console-token"));
  }
  // What a developer's script would send: the token as the game wrote it.
  std::string TokenFromFile() const {
    std::string token = Files::ReadText(Paths::PersistentData() + "/console-token").value_or("");
    if (!token.empty() && token.back() == '\n') token.pop_back();
    return token;
  }

  ConsoleServer console;
};

TEST_F(ConsoleTest, ACommandOverHttpChangesTheCoinsOfThePlayingGame) {
  Start();
  auto res = Send("setcoins 321");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(SaveGame::Instance().Coins(), 321);
  res = Send("setcoins lots");
  ASSERT_TRUE(res);
  // A value that is no number leaves the coins from the command before.
  EXPECT_EQ(SaveGame::Instance().Coins(), 321);
  Frames(10);
  EXPECT_TRUE(Game::Instance().Ready);
  console.Stop();
}

TEST_F(ConsoleTest, AMilestonesSelfieIsDownloadedThroughItsRouteAndNothingElseIs) {
  Start();
  ASSERT_FALSE(Milestones::List().empty());
  const std::string name = Milestones::List().front().SceneName;
  const std::string picture = "\x89PNG\r\n\x1a\n-the-picture";
  ASSERT_TRUE(Files::WriteAtomic(Selfies::GetPath(name), picture));
  // Something a path could reach if the name were trusted.
  ASSERT_TRUE(Files::WriteAtomic(Paths::PersistentData() + "/x.png", std::string("secret")));

  auto res = Get("/selfies/" + name);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, picture);
  EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(res->get_header_value("Content-Disposition"), "attachment; filename=" + name + ".png");

  // Tries parent folders in plain and percent-encoded form, where %2e is a dot and %2F a slash,
  // then an empty name, an unknown one and a known one with a zero byte after it.
  for (const std::string& path : std::vector<std::string>{"/selfies/../x", "/selfies/%2e%2e/x", "/selfies/..%2Fx.png", "/selfies/",
                                 "/selfies/NoSuchMilestone", "/selfies/" + name + "%00"}) {
    res = Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
    EXPECT_EQ(res->body.find("secret"), std::string::npos) << path;
  }
  // A milestone with no selfie taken yet.
  if (Milestones::List().size() > 1) {
    res = Get("/selfies/" + Milestones::List()[1].SceneName);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
  }
  console.Stop();
}

}  // namespace
}  // namespace quor::testing
