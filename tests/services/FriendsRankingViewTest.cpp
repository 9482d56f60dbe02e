/*
 * Checks how the friends ranking turns a list of positions and the player's own platform into
 * ordered, placed items. A test fills the position client's friends list and the Facebook user
 * through Build, which makes the view rebuild, and then reads back the active items, labels and
 * scroll offsets. The client, the Facebook manager and the save are shared singletons, so Build
 * sets them before it asks for the update. The remaining tests look at the platform markers on the
 * same axis and at the back key.
 */
#include <gtest/gtest.h>

#include "core/SaveGame.h"
#include "interface/GuiScroll.h"
#include "interface/TextSource.h"
#include "platform/physics/Collider2D.h"
#include "services/Facebook.h"
#include "services/FriendsRankingView.h"
#include "services/PositionServer.h"
#include "support/EngineTest.h"
#include "support/GuiScene.h"

namespace quor::testing {
namespace {

using Entry = PositionServer::PlayerPosition;

// The authored ranking in a GUI scene of its own, with the Facebook manager and the client,
// and without samples (there is no game here).
class FriendsRankingViewTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Scene("Gui", GuiSceneJson(1280, 720, R"({"template": "FriendsRanking",
        "components": [{"type": "FriendsRankingView", "SampleNames": []}]},
        {"name": "Accounts", "components": [{"type": "Tarvik.Facebook"}, {"type": "PositionServer"}]})"));
    SceneManager::Get().LoadNow("Gui");
    Frames(2);
    view().Show();
  }
  FriendsRankingView& view() { return *Object::FindFirst<FriendsRankingView>(true); }
  // Without myPlatform the Facebook user stays empty, so the ranking holds no player. With it, the
  // player gets id 42 and the platform comes from the save, not from the friends list.
  void Build(std::vector<Entry> friends, std::optional<int> myPlatform) {
    PositionServer::Instance().FriendsList = std::move(friends);
    auto& facebook = Tarvik::Facebook::Instance();
    facebook.Me.reset();
    if (myPlatform) {
      facebook.Me = Tarvik::Facebook::User{"Player", "42"};
      SaveGame::Instance().SetLanderPlatform(*myPlatform);
    }
    view().UpdateFriends();
    Frames(1);
  }
  // Inactive items are included, so a test can tell how many items exist from how many Shown()
  // keeps.
  std::vector<FriendRankingItem*> Items() { return view().Scroll->Content->GetComponentsInChildren<FriendRankingItem>(true); }
  std::vector<FriendRankingItem*> Shown() {
    std::vector<FriendRankingItem*> shown;
    for (auto* item : Items()) {
      if (item->GetObject().ActiveSelf()) shown.push_back(item);
    }
    return shown;
  }
  static std::string Text(const quor::Ref<TextSource>& t) { return t ? t->ActualText() : ""; }
};

TEST_F(FriendsRankingViewTest, ThePlayerAloneIsFirstAndBordered) {
  Build({}, 7);
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  // Ranks count from 1, and the player is not counted among the friends: one item, yet 0 friends
  // playing.
  EXPECT_EQ(view().MePosition, 1);
  EXPECT_EQ(view().MeItem(), shown[0]);
  EXPECT_TRUE(shown[0]->YoBorder->ActiveSelf());
  EXPECT_EQ(Text(shown[0]->NameText), "Me");
  EXPECT_EQ(Text(shown[0]->PositionText), "1");
  EXPECT_EQ(Text(view().FriendsPlayingCounter), "0 friends playing");
}

TEST_F(FriendsRankingViewTest, EntriesRankByPlatformAndStandOnTheAxis) {
  // A friend on the player's platform ranks above the player.
  Build({{"1", 1000, "Max", "Ann", ""}, {"2", 6000, "Max", "Bob", ""}, {"3", 1000, "Max", "Cy", ""}}, 1000);
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 4u);
  std::vector<std::string> order;
  for (auto* item : shown) order.push_back(item->Friend.Id);
  // Bob leads with 6000. The other three share 1000: Ann and Cy keep their order in the list and
  // the player, id 42, comes after them, which makes rank 4.
  EXPECT_EQ(order, (std::vector<std::string>{"2", "1", "3", "42"}));
  EXPECT_EQ(view().MePosition, 4);
  EXPECT_EQ(Text(view().FriendsPlayingCounter), "3 friends playing");
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i]->YoBorder->ActiveSelf(), i == 3) << i;
  // Two entries 5000 platforms apart stand 500 units apart; the content reaches the last one.
  const float bob = shown[0]->GetTransform().LocalPosition().x, ann = shown[1]->GetTransform().LocalPosition().x;
  EXPECT_FLOAT_EQ(bob - ann, 500.0f);
  EXPECT_FLOAT_EQ(bob, view().PlatformToX(6000));
  const float window = view().Scroll->Window().Size().x;
  EXPECT_FLOAT_EQ(view().Scroll->ContentSize.x, bob + window);
  // The wanted offset is the negative of the player's x, limited by the same clamp the scroll
  // itself offers.
  EXPECT_FLOAT_EQ(view().Scroll->TargetOffset.x, view().Scroll->ClampOffset({-shown[3]->GetTransform().LocalPosition().x, 0, 0}).x);
}

TEST_F(FriendsRankingViewTest, ItemsAreClonedOnDemandAndKeptForLaterBuilds) {
  // Four friends and a player on platform 1 need five items, with the player fifth.
  Build({{"1", 5, "", "A", ""}, {"2", 4, "", "B", ""}, {"3", 3, "", "C", ""}, {"4", 2, "", "D", ""}}, 1);
  EXPECT_EQ(Items().size(), 5u);
  EXPECT_EQ(Shown().size(), 5u);
  // Fewer entries and no player: the extra items rest, and the player's last rank stays.
  Build({{"1", 5, "", "A", ""}}, std::nullopt);
  EXPECT_EQ(Items().size(), 5u);
  EXPECT_EQ(Shown().size(), 1u);
  EXPECT_EQ(view().MePosition, 5);
  EXPECT_FALSE(view().MeItem());
}

TEST_F(FriendsRankingViewTest, MarkersEveryFiveHundredPlatforms) {
  std::vector<float> xs;
  std::vector<std::string> labels;
  for (auto* marker : Object::FindAll<FriendRankingPlatformMarker>()) {
    xs.push_back(marker->GetTransform().LocalPosition().x);
    labels.push_back(Text(marker->PlatformText));
  }
  // Twenty steps of 500 end at 10000. At 0.1 unit per platform, neighbours stand 50 units apart.
  ASSERT_EQ(xs.size(), 20u);
  EXPECT_EQ(labels.front(), "500");
  EXPECT_EQ(labels.back(), "10000");
  EXPECT_FLOAT_EQ(xs.front(), view().PlatformToX(500));
  EXPECT_FLOAT_EQ(xs[1] - xs[0], 50.0f);
  EXPECT_FALSE(view().PlatformMarkerTemplate->GetObject().ActiveSelf());
}

TEST_F(FriendsRankingViewTest, TheBackKeyHidesAShownRanking) {
  EXPECT_TRUE(view().OnMenuButton());
  // The hide takes some frames, so the view's state is read only after it has had time to finish.
  Frames(60);
  EXPECT_FALSE(view().Visible);
  EXPECT_FALSE(view().Collider2D->Enabled()) << "a hidden ranking takes no touches";
  EXPECT_FALSE(view().OnMenuButton()) << "a hidden ranking leaves the key alone";
}

}  // namespace
}  // namespace quor::testing
