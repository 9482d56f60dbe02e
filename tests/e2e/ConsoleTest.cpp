#include <gtest/gtest.h>
#include <httplib.h>

#include <future>

#include "core/Commands.h"
#include "core/Game.h"
#include "core/SaveGame.h"
#include "platform/net/ConsoleServer.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

// The real game with its developer console open, as `quor --console` runs it.
class ConsoleTest : public EngineTest {
 protected:
  httplib::Result Send(const std::string& line) {
    auto answer = std::async(std::launch::async, [this, line] {
      httplib::Client client("127.0.0.1", console.Port());
      client.set_read_timeout(5, 0);
      return client.Post("/command", {{ConsoleServer::TokenHeader, TokenFromFile()}}, line, "text/plain");
    });
    while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) Frames(1);
    return answer.get();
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
  ASSERT_GT(BootFromSplash(engine()), 0);
  Commands::Register();
  ASSERT_TRUE(console.Start(0, Paths::PersistentData() + "/console-token"));
  auto res = Send("setcoins 321");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(SaveGame::Instance().Coins(), 321);
  res = Send("setcoins lots");
  ASSERT_TRUE(res);
  EXPECT_EQ(SaveGame::Instance().Coins(), 321);
  Frames(10);
  EXPECT_TRUE(Game::Instance().Ready);
  console.Stop();
}

}  // namespace
}  // namespace quor::testing
