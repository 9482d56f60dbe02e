/*
 * Takes the game from the Facebook button to the ranking, the friend marker and the message, with
 * a local server answering for positions, friends and pictures. SetUp seeds that server with five
 * friends and writes the two settings files that point the game at it, so it must run before Boot.
 * SignInFromTheButton then leads to the requests the tests count. Replies take real time, so waits
 * are bounded loops that sleep a millisecond per frame. The drawn tests reuse the same fixture
 * with an offscreen window.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/Autopilots.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiTrack.h"
#include "interface/GuiViews.h"
#include "interface/MenuPlatform.h"
#include "interface/TextSource.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"
#include "platform/services/Services.h"
#include "platform/storage/Files.h"
#include "platform/storage/Png.h"
#include "services/Facebook.h"
#include "services/FacebookButton.h"
#include "services/FriendPlatform.h"
#include "services/FriendPlatformMessage.h"
#include "services/FriendsRankingView.h"
#include "services/PositionServer.h"
#include "support/BootFromSplash.h"
#include "world/WorldGenerator.h"
#include "support/EngineTest.h"
#include "support/LocalPositionServer.h"
#include "support/ScreenPicture.h"

namespace quor::testing::facebookroad {

using Facebook = Tarvik::Facebook;

// A friend's face for the picture server: a round face of one colour on another.
std::string Avatar(glm::u8vec3 back, glm::u8vec3 face) {
  constexpr int Size = 64;
  std::vector<uint8_t> pixels(Size * Size * 3);
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) {
      const float dx = x - 31.5f, dy = y - 34.0f;
      // A disc of radius 20 around (31.5, 34); the corner (0, 0) is far outside it and keeps the
      // background colour.
      const bool head = dx * dx + dy * dy < 20.0f * 20.0f;
      // Two dots of radius 3, centred at x 24 and 39, which mirror each other about 31.5.
      const bool eye = ((x - 24) * (x - 24) + (y - 30) * (y - 30) < 9) || ((x - 39) * (x - 39) + (y - 30) * (y - 30) < 9);
      // Draws a mouth on rows 41 to 43. Row 41 is drawn for |dx| between 2 and 11.5, row 42 up to
      // 10 and row 43 up to 8.5, so the ends stand higher than the middle and the mouth smiles.
      const bool smile = y > 40 && y < 44 && std::abs(dx) < 9.0f - (y - 40) * 1.5f + 4.0f && std::abs(dx) > 2.0f * (44 - y) - 4.0f;
      glm::u8vec3 c = head ? face : back;
      if (head && (eye || smile)) c = glm::u8vec3(40, 40, 56);
      uint8_t* p = &pixels[(y * Size + x) * 3];
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
  }
  const auto png = Png::Encode(Size, Size, 3, pixels.data());
  return {png.begin(), png.end()};
}

// The real game from its first scene, with the Facebook account's fixture and the position
// server's settings written as files in its data folder, against a server on this machine.
class FacebookRoadTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SaveGame::Forget();
    const std::vector<std::tuple<std::string, std::string, std::string, glm::u8vec3, glm::u8vec3>> friends = {
        {"111", "Ava", "79", {242, 140, 40}, {255, 214, 170}}, {"222", "Kenji", "22", {78, 224, 138}, {250, 226, 190}},
        {"333", "Noor", "119", {86, 150, 235}, {214, 170, 130}}, {"444", "Lucas", "98", {230, 90, 120}, {255, 222, 196}},
        {"555", "Mina", "41", {150, 110, 220}, {240, 200, 160}}};
    nlohmann::json list = nlohmann::json::array();
    // One entry feeds three places that must agree on the id: the account's friend list, the
    // position on the server and the picture.
    for (auto& [id, name, platform, back, face] : friends) {
      list.push_back({{"id", id}, {"name", name}});
      server.Seed(id, {platform, "Orbeck"});
      server.SetPicture(id, Avatar(back, face));
    }
    server.SetPicture("1234567890", Avatar({242, 200, 60}, {255, 230, 200}));
    // The base address sends the account's calls to the local server in place of the public one.
    Write("facebook.json", {{"me", {{"id", "1234567890"}, {"name", "Player"}}}, {"friends", list}, {"token", "EAAGroad"},
                            {"graphApiBase", server.GraphBase()}});
    Write("position-server.json", {{"baseAddress", server.Address()}, {"signingKey", TestSigningKey()},
                                   {"platform", "Android"}, {"device", "Pixel 3"}});
  }
  void Write(const std::string& name, const nlohmann::json& json) {
    Files::CreateDirectories(Services::Folder());
    ASSERT_TRUE(Files::WriteAtomic(Services::PathOf(name), json.dump()));
  }
  bool Boot() { return BootFromSplash(engine()) > 0; }
  FriendsRankingView* ranking() { return FriendsRankingView::Find(); }

  // A tap on the platform menu's Facebook button; frames until its sign-in has run (bounded).
  void SignInFromTheButton() {
    auto* menu = dynamic_cast<MenuPlatform*>(Gui::Views()->MenuPlatform.Get());
    ASSERT_TRUE(menu && menu->FacebookButton);
    FacebookButton& button = *menu->FacebookButton;
    button.OnClick();
    ASSERT_TRUE(button.LoginRunning());
    // The login can end while requests are still on their way, so the loop waits for both. At a
    // millisecond a frame it gives up after three seconds or a little more.
    for (int i = 0; i < 3000 && (button.LoginRunning() || PositionServer::Instance().RequestsInFlight() > 0); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(button.LoginRunning());
  }
  // Frames until a condition holds; bounded.
  template <class F>
  bool FramesUntil(F done) {
    for (int i = 0; i < 3000 && !done(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks once more, so a loop that ran out reports false. done is called repeatedly and should
    // change nothing.
    return done();
  }

  LocalPositionServer server;
};

TEST_F(FacebookRoadTest, SignInRegistersReportsLandingsAndShowsTheFriendsInTheRanking) {
  Autopilots::Choose(Autopilots::Kind::LookAhead);
  ASSERT_TRUE(Boot());
  EXPECT_EQ(Facebook::Instance().State, Facebook::ApiState::Initialized);
  EXPECT_TRUE(server.Requests().empty()) << "nothing before signing in";

  SignInFromTheButton();
  ASSERT_EQ(Facebook::Instance().State, Facebook::ApiState::LoggedIn);
  EXPECT_EQ(server.Requests("/register").size(), 1u);
  EXPECT_EQ(server.Requests("/update").size(), 1u);
  EXPECT_EQ(server.Requests("/friends").size(), 1u);
  for (auto& r : server.Requests()) EXPECT_EQ(r.problem, "") << r.path;
  ASSERT_TRUE(ranking());
  EXPECT_TRUE(ranking()->Visible) << "the ranking opens at the end of the sign-in";
  ASSERT_EQ(ranking()->Entries().size(), 6u);
  EXPECT_EQ(ranking()->Entries().front().Name, "Noor");
  // The friends stand on platforms 119, 98, 79, 41 and 22, so a player still at the start comes
  // sixth.
  EXPECT_EQ(ranking()->MePosition, 6);

  // Closed, a flight to the next platform, and the landing is reported.
  EXPECT_TRUE(ranking()->OnMenuButton());
  ASSERT_TRUE(FramesUntil([] { return SaveGame::Instance().LanderPlatform() == 2; }));
  // Waiting for requests in flight to end as well makes the count of /friends below final for this
  // landing.
  ASSERT_TRUE(FramesUntil([&] { return server.Requests("/update").size() == 2 && PositionServer::Instance().RequestsInFlight() == 0; }));
  // rfind with position 0 looks at the start of the text alone, so this asks whether the body
  // begins with position=2.
  EXPECT_EQ(server.Requests("/update").back().body.rfind("position=2&", 0), 0u) << server.Requests("/update").back().body;
  EXPECT_EQ(server.Requests("/friends").size(), 1u) << "not again within the minute";

  // The choice of autopilot is not tied to the fixture, so it is put back for tests that run
  // afterwards.
  Autopilots::Choose(Autopilots::Kind::None);
}

// The same, drawn: the ranking as the player sees it; written beside the test.
class FriendsRankingPictureTest : public FacebookRoadTest {
 protected:
  static constexpr int Width = 1280, Height = 720;
  EngineConfig Config() const override { return Offscreen(Width, Height); }
};

TEST_F(FriendsRankingPictureTest, TheRankingWithPicturesAndThePlayersOwnPlace) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  // Far along, where the platform menu comes.
  SaveGame& save = SaveGame::Instance();
  // Platform 60 lies between the friends at 79 and 41, which puts the player in fourth place. It
  // is saved before Boot so that the game starts there.
  save.SetLanderPlatform(60);
  save.SetMaxLanderPlatform(60);
  save.SetSupplyBoxCount(1);
  save.Save(true);
  ASSERT_TRUE(Boot());
  SignInFromTheButton();
  // Five friends and the player make six pictures.
  ASSERT_TRUE(FramesUntil([&] { return server.PictureHits().size() >= 6; }));
  Frames(60);
  ScreenPicture(Width, Height, "friends-ranking.png");
  // Every picture is cached for the next time.
  EXPECT_EQ(Files::List(Facebook::CacheFolder()).size(), 6u);

  // Closed, the platform menu comes back; its Facebook button now shows the player's place.
  const int rank = ranking()->MePosition;
  EXPECT_TRUE(ranking()->OnMenuButton());
  auto* menu = dynamic_cast<MenuPlatform*>(Gui::Views()->MenuPlatform.Get());
  // The menu has to be shown and its animation over before it is opened.
  ASSERT_TRUE(FramesUntil([&] { return menu->Visible && !menu->IsPlaying(); }));
  menu->Open();
  Frames(60);
  ScreenPicture(Width, Height, "menu-facebook.png");
  EXPECT_TRUE(menu->FacebookButton->LoggedInContent->ActiveInHierarchy());
  EXPECT_EQ(menu->FacebookButton->PositionText->ActualText(), std::to_string(rank));
}

// A friend's marker over the next platform and the message it opens, drawn.
TEST_F(FriendsRankingPictureTest, AFriendsMarkerAndTheirMessage) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  ASSERT_TRUE(Boot());
  SignInFromTheButton();
  EXPECT_TRUE(ranking()->OnMenuButton());
  FriendPlatform* marker = FriendPlatform::Find();
  ASSERT_TRUE(marker);
  Object* next = WorldGenerator::Instance().GetInstance(2);
  ASSERT_TRUE(next);
  marker->Track->TrackTransform.Reset(next);
  // The ranking has asked for every picture by now; the marker's comes from the cache.
  ASSERT_TRUE(FramesUntil([&] { return server.PictureHits().size() >= 6; }));
  // Counted after the six pictures have been fetched, so a later rise would mean that a picture
  // was asked of the server again.
  const size_t hits = server.PictureHits().size();
  marker->ShowFriend({"333", 2, "Orbeck", "Noor", ""});
  // Gives 0 while there is no renderer or no texture, so it can be polled before the picture is
  // there.
  const auto width = [](const Ref<Renderer>& r) {
    auto texture = r ? r->GetMaterial()->MainTexture() : nullptr;
    return texture ? texture->Width() : 0;
  };
  // 64 is the side of the faces Avatar draws, so this width tells that the friend's own picture
  // has arrived.
  ASSERT_TRUE(FramesUntil([&] { return width(marker->Picture) == 64; }));
  Frames(40);
  ScreenPicture(Width, Height, "friend-marker.png");

  marker->Button->Click();
  FriendPlatformMessage* message = FriendPlatformMessage::Find();
  ASSERT_TRUE(message && message->Visible);
  ASSERT_TRUE(FramesUntil([&] { return width(message->Picture) == 64; }));
  Frames(40);
  ScreenPicture(Width, Height, "friend-message.png");
  EXPECT_EQ(message->NameText->ActualText(), "Noor");
  EXPECT_EQ(server.PictureHits().size(), hits) << "both from the cache";
}

}  // namespace quor::testing::facebookroad
