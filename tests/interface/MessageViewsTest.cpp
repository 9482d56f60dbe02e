#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/GameTime.h"
#include "core/SaveGame.h"
#include "interface/CreditCounterView.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "interface/MinimizingCountdownView.h"
#include "interface/RateUsView.h"
#include "interface/SaveFailedMessageView.h"
#include "interface/SupplyBoxGetView.h"
#include "services/AchievementMessage.h"
#include "platform/app/Application.h"
#include "platform/app/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Browser.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

// The real interface over a game that is ready.
class MessageViewsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // This game component leaves its start-up out, so Start sets the flags itself.
    Scene("Flight", R"({"objects": [{"name": "Game", "components": [{"type": "quor.testing.GameWithoutStartUp"}]}]})");
  }
  void TearDown() override {
    Application::SetPlatform(RuntimePlatform::LinuxDesktop);
    EngineTest::TearDown();
  }
  void Start() {
    // The game is loaded before the interface, which runs over it.
    SceneManager::Get().LoadNow("Flight");
    SceneManager::Get().LoadNow("Gui");
    Frames(1);
    Game::Instance().Ready = true;
    Game::Instance().OnPlatform = true;
  }
  GuiViews& Views() { return *Gui::Views(); }
  SupplyBoxGetView& Box() { return *Views().SupplyBoxGet; }
  RateUsView& Rate() { return *Views().RateUs; }
  MinimizingCountdownView& Countdown() { return *Views().MinimizingCountdown; }
};

TEST_F(MessageViewsTest, ASupplyBoxHoldsItsCoinsByTheDrawOverTheWeights) {
  struct Case {
    float r;
    int coins;
  };
  // Summed in the same order as the weights, so that the float result matches the running sum. The
  // total is 1.1, not 1.
  const float sum = 0.1f + 0.3f + 0.3f + 0.2f + 0.1f + 0.1f;
  // The running sums are 0.1, 0.4, 0.7, 0.9, 1.0 and 1.1, and a draw equal to a sum still belongs
  // to that entry: 0.1 gives 60 and the next float above it 80. A draw of 0.55 lies between 0.4
  // and 0.7 and gives 100.
  const std::vector<Case> cases = {
      {0.0f, 60}, {0.1f, 60}, {std::nextafter(0.1f, 1.0f), 80}, {0.4f, 80}, {0.55f, 100}, {0.8f, 120},
      {0.95f, 140}, {1.05f, 180}, {sum, 180},
  };
  for (const Case& c : cases) EXPECT_EQ(SupplyBoxGetView::CoinsForDraw(c.r, 2), c.coins) << "r " << c.r;
  EXPECT_EQ(SupplyBoxGetView::CoinsForDraw(2.0f, 2), 100) << "a draw no pair takes";
  // The second argument scales the amount: 1 gives half of what 2 gives for the same draw.
  EXPECT_EQ(SupplyBoxGetView::CoinsForDraw(0.55f, 1), 50);
}

TEST_F(MessageViewsTest, TheFirstBoxHoldsATicketsPriceAndPaysOnce) {
  SaveGame& save = SaveGame::Instance();
  save.SetCoins(5);
  Start();
  SupplyBoxGetView& box = Box();
  box.ShowAnimated();
  EXPECT_EQ(box.Coins(), 60) << "the very first box, whatever the draw";
  box.Open();
  box.Open();
  EXPECT_TRUE(box.IsOpen());
  Frames(30);
  // Three calls arrive in all: while open, while leaving and once hidden. Only the first pays, so
  // 5 + 60 = 65.
  box.Dismiss();
  box.Dismiss();
  Frames(30);
  box.Dismiss();
  EXPECT_EQ(save.Coins(), 65);
  EXPECT_EQ(save.SupplyBoxCount(), 1);
  EXPECT_FALSE(box.Visible);

  // Later boxes hold one of the table's amounts; a box hidden otherwise pays nothing.
  box.ShowAnimated();
  // From the second box on the amount is random, so only membership in the table can be checked.
  const std::vector<int> amounts = {60, 80, 100, 120, 140, 180};
  EXPECT_NE(std::find(amounts.begin(), amounts.end(), box.Coins()), amounts.end()) << box.Coins();
  box.HideAnimated();
  Frames(30);
  box.Dismiss();
  EXPECT_EQ(save.Coins(), 65);
  EXPECT_EQ(save.SupplyBoxCount(), 1);
}

TEST_F(MessageViewsTest, TheBoxsCoinsAreCountedUpOnTheCounter) {
  SaveGame::Instance().SetCoins(10);
  Start();
  Frames(1);
  Box().ShowAnimated();
  Frames(20);
  // Dismissed without Open, and it still pays: 10 + 60 = 70, as this is the first box of a new
  // save.
  Box().Dismiss();
  auto& counter = *Views().CreditCounter;
  EXPECT_TRUE(counter.Visible) << "the counter comes in for the count";
  Frames(90);
  EXPECT_EQ(counter.LastCredits(), 70);
}

TEST_F(MessageViewsTest, TheRatePromptShowsOnPhonesUntilNeverOrYes) {
  struct Case {
    RuntimePlatform platform;
    bool disabled;
    bool shown;
  };
  // The order matters: the lines after the loop go on with the last case, an Android phone with
  // the prompt disabled.
  const std::vector<Case> cases = {{RuntimePlatform::LinuxDesktop, false, false},
                                   {RuntimePlatform::Android, false, true},
                                   {RuntimePlatform::IPhone, false, true},
                                   {RuntimePlatform::Android, true, false}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Application::SetPlatform(c.platform);
    SaveGame::Instance().SetDisableRateUsView(c.disabled);
    Start();
    Rate().ShowAnimated();
    EXPECT_EQ(Rate().Visible, c.shown) << static_cast<int>(c.platform) << " " << c.disabled;
  }
  // Later must not lift an earlier refusal.
  Rate().Later();
  Frames(30);
  Rate().ShowAnimated();
  EXPECT_FALSE(Rate().Visible) << "the last case said no for good";
}

TEST_F(MessageViewsTest, YesOpensTheStoreAndThanksOnceOnReturnOrHalfASecondLater) {
  for (bool returns : {false, true}) {
    SCOPED_TRACE(returns ? "back from the store" : "the store stayed behind");
    TearDown();
    SetUp();
    Application::SetPlatform(RuntimePlatform::Android);
    Start();
    AchievementMessage& toast = *AchievementMessage::Find();
    // Each frame the toast is up after being away counts as one thank-you.
    int thanks = 0;
    bool up = false;
    // Counts the changes from hidden to visible and not the visible frames, so one long toast
    // counts once and a second one would be noticed.
    auto look = [&] {
      if (toast.Visible && !up) ++thanks;
      up = toast.Visible;
    };
    Rate().ShowAnimated();
    Frames(20);
    Rate().Yes();
    EXPECT_TRUE(SaveGame::Instance().DisableRateUsView());
    ASSERT_EQ(Browser::Opened().size(), 1u);
    EXPECT_EQ(Browser::Opened()[0], Rate().StoreAddress);
    EXPECT_TRUE(Browser::Acceptable(Rate().StoreAddress));
    // Five frames are under a tenth of a second, well short of the half second after which the
    // thanks come by themselves.
    Frames(5);
    look();
    EXPECT_EQ(thanks, 0);
    if (returns) {
      // Pause and resume stand for the trip to the store and back.
      engine().Graph().NotifyPause(true);
      engine().Graph().NotifyPause(false);
      look();
      EXPECT_EQ(thanks, 1) << "at once on return";
    }
    // Two more seconds take the run past the half-second mark. After a return the count must stay
    // at 1, so the timed thanks must not follow the first.
    for (int f = 0; f < 120; ++f) {
      Frames(1);
      look();
    }
    EXPECT_EQ(thanks, 1);
    EXPECT_FALSE(Rate().ThankYouOwed());
  }
}

TEST_F(MessageViewsTest, TheBrowserTakesOnlyWebAddresses) {
  struct Case {
    std::string url;
    bool accepted;
  };
  // Only http and https pass. The rejected rows cover other schemes, no scheme at all, a space or
  // a line break inside the address, and an empty string.
  const std::vector<Case> cases = {{"https://quor.example/store", true}, {"http://quor.example", true},
                                   {"file:///etc/passwd", false},       {"--help", false},
                                   {"https://a b", false},              {"https://a\nb", false},
                                   {"javascript:alert(1)", false},      {"", false}};
  for (const Case& c : cases) EXPECT_EQ(Browser::Acceptable(c.url), c.accepted) << c.url;
  EXPECT_FALSE(Browser::OpenUrl("file:///etc/passwd"));
  EXPECT_TRUE(log.Contains("is not a web address"));
}

TEST_F(MessageViewsTest, TwoQuickReturnsRestartTheCountdownAndTimeComesBackAtTheLastOnesEnd) {
  Start();
  const float step = GameTime::OriginalFixedDelta();
  // Slow motion is on before the pause, so the end of the countdown has to restore 0.09 and not 1.
  GameTime::Slow(0.09f, GameTime::SlowMoPriority::Selfie);
  engine().Graph().NotifyPause(true);
  engine().Graph().NotifyPause(false);
  // Game time stands still from here on, so the countdown has to run on real time to end at all.
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_EQ(AudioListener::Volume(), 0.0f);
  EXPECT_TRUE(Countdown().Visible);
  Frames(100);
  // A second return 100 frames in. The first countdown would be over by frame 200, where this one
  // is still running; by frame 300 it has ended too.
  engine().Graph().NotifyPause(false);
  Frames(100);  // past the first countdown's end
  EXPECT_EQ(Time::TimeScale(), 0.0f) << "the second countdown still runs";
  EXPECT_TRUE(Countdown().CountingDown());
  Frames(100);
  EXPECT_FALSE(Countdown().CountingDown());
  EXPECT_FALSE(Countdown().Visible);
  EXPECT_EQ(AudioListener::Volume(), 1.0f);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.09f) << "the slow motion goes on";
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.09f * step) << "with its own physics step";
  // Released with the priority that set it, which brings back full speed and the original physics
  // step.
  GameTime::NormalSpeed(GameTime::SlowMoPriority::Selfie);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), step);
}

TEST_F(MessageViewsTest, ADataFolderThatCannotBeWrittenIsToldToThePlayerOnce) {
  for (bool broken : {false, true}) {
    TearDown();
    SetUp();
    if (broken) {
      // A file where the folder should be.
      const std::string file = DataDir() + "/not-a-folder";
      std::ofstream(file) << "x";
      Paths::SetPersistentData(file);
      // Drops what was set up for the old folder, so that the claim below is tried on the new
      // path.
      Preferences::Forget();
      ASSERT_FALSE(Preferences::ClaimFolder());
    }
    Start();
    Frames(2);
    GuiView& message = *Views().SaveFailedMessage;
    EXPECT_EQ(message.Visible, broken);
    EXPECT_EQ(SaveFailedMessageView::Told(), broken);
    if (!broken) continue;
    message.HideAnimated();
    Frames(30);
    EXPECT_FALSE(message.Visible);
    Frames(30);
    EXPECT_FALSE(message.Visible) << "told once";
    // Puts the path back, so nothing after this case writes to the file.
    Paths::SetPersistentData(DataDir());
  }
}

}  // namespace
}  // namespace quor::testing
