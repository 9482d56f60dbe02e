/*
 * Drives the platform menu in a loaded game and checks which buttons its column holds, what they
 * say, when the menu comes and goes, and how the column unfolds in time. A typical test loads the
 * scenes, with or without the services, puts the save into a known state with Stand, and then
 * opens the column and reads its buttons. The platform is set before loading, the save values
 * after it and before the column is opened. Tables of cases go through Fresh, so each case gets
 * its own engine and save. The last test follows the sound setting from the button through the
 * save to the mixer and across a restart.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/SaveGame.h"
#include "collection/Selfies.h"
#include "interface/ArrivalHUDView.h"
#include "interface/FuelBarView.h"
#include "interface/GuiButton.h"
#include "interface/LocalizeUtil.h"
#include "interface/MenuPlatform.h"
#include "interface/SoundButton.h"
#include "interface/TextSource.h"
#include "platform/app/Application.h"
#include "platform/app/Time.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Object.h"
#include "platform/services/FacebookService.h"
#include "platform/services/Services.h"
#include "platform/text/Localization.h"
#include "platform/scene/ComponentRegistry.h"
#include "services/AchievementManager.h"
#include "services/Facebook.h"
#include "services/FacebookButton.h"
#include "services/FriendsRankingView.h"
#include "services/GooglePlayManager.h"
#include "services/PrivacyManager.h"
#include "support/GameWithGui.h"

namespace quor::testing {

// Achievements that cannot be counted, as when their record is unreadable.
class UncountableAchievements : public Achievements::AchievementManager {
 public:
  // Throws in place of a count, so that the menu meets a failure in the middle of building its
  // column.
  int32_t AchievedCount() const override { throw std::runtime_error("the achievements cannot be read"); }
};

namespace {

class MenuPlatformTest : public GameWithGui {
 protected:
  void TearDown() override {
    // Fresh passes through here too, so a TV case does not leak into the next one; a case that
    // needs another platform must set it after Fresh.
    Application::SetPlatform(RuntimePlatform::LinuxDesktop);
    GameWithGui::TearDown();
  }

  // A new engine and data folder for the next case of a table.
  void Fresh() {
    TearDown();
    SetUp();
  }

  MenuPlatform& menu() { return *dynamic_cast<MenuPlatform*>(views().MenuPlatform.Get()); }

  // On platform 12 after a supply box, with the coins given; the farthest platform is
  // `farthest`.
  void Stand(int coins, int farthest = 12) {
    save().SetLanderPlatform(12);
    save().SetMaxLanderPlatform(farthest);
    // One box is enough for the menu to come on any platform, as is platform 10 or beyond, so
    // tests that use Stand do not depend on that rule.
    save().SetSupplyBoxCount(1);
    save().SetCoins(coins);
  }

  // The scenes with every service: achievements, a signed-in games account, Facebook;
  // `extra` components besides.
  void LoadWithServices(const std::string& achievements = "Achievements.AchievementManager", const std::string& extra = "",
                        bool facebook = true) {
    // Builds the scene's extra components as a JSON list: the achievements always come first, and
    // each later part brings its own leading comma, so leaving one out keeps the list valid.
    Load(R"({"type": ")" + achievements + R"("})" + (facebook ? R"(, {"type": "Tarvik.Facebook"})" : "") +
         (extra.empty() ? "" : ", " + extra));
    GooglePlayManager::Create();
    Frames(1);
    // Forced after a frame has run, so that it overrides whatever state the manager took in that
    // frame. No real sign-in happens.
    GooglePlayManager::Instance().state = GooglePlayManager::PlayManagerState::LoggedIn;
  }

  // Opens the column and lets it unfold; the names of its buttons in slot order.
  std::vector<std::string> OpenColumn() {
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(FramesUntil([&] { return menu().Visible && !menu().IsPlaying(); })) << "the menu comes";
    menu().Open();
    // 40 frames are about 0.67 s; the last button of a full column of ten starts at 0.36 s.
    Frames(40);
    std::vector<std::string> names;
    for (size_t i = 0; i < menu().CurrentButtons().size(); ++i) {
      GuiButton* b = menu().CurrentButtons()[i].Get();
      names.push_back(b->GetObject().Name());
      // Position i in the column must equal slot i, so a button that is left out leaves no gap:
      // the ones after it move up.
      EXPECT_EQ(b->GetTransform().LocalPosition(), menu().ButtonOrder()[i]) << b->GetObject().Name() << " takes slot " << i;
      EXPECT_TRUE(b->Visible);
    }
    return names;
  }
};

TEST_F(MenuPlatformTest, TheColumnHoldsWhatThePlayerCanUseInItsOrder) {
  struct Case {
    const char* name;
    int coins;
    int farthest;
    bool shipWaiting;
    bool tv;
    bool services;
    std::vector<std::string> column;
  };
  // A ticket costs 60 coins, so 38 gives the coins-to-go button and 75 the ticket button. The
  // lander stands on platform 12, so a farthest platform of 13 adds the way back and 12 does not.
  // A TV drops the selfies and Facebook, and the service buttons need their service in the scene.
  const std::vector<Case> cases = {
      {"coins short, on the farthest platform, no services", 38, 12, false, false, false,
       {"CharacterButton", "TicketToGoButton", "SelfieButton", "SoundButton"}},
      {"a ticket, one platform back", 75, 13, false, false, false,
       {"CharacterButton", "TicketButton", "SelfieButton", "BackToPlatformButton", "SoundButton"}},
      {"a ship waiting: no ticket button, the rest move up", 75, 13, true, false, false,
       {"CharacterButton", "SelfieButton", "BackToPlatformButton", "SoundButton"}},
      {"no services on a TV", 38, 13, false, true, false, {"CharacterButton", "TicketToGoButton", "BackToPlatformButton", "SoundButton"}},
      {"every service on a phone", 75, 13, false, false, true,
       {"CharacterButton", "TicketButton", "SelfieButton", "BackToPlatformButton", "AchievementsButton", "LeaderboardButton",
        "FacebookButton", "GooglePlayButton", "SoundButton"}},
      {"every service on a TV: no selfies, no Facebook", 75, 13, false, true, true,
       {"CharacterButton", "TicketButton", "BackToPlatformButton", "AchievementsButton", "LeaderboardButton",
        "GooglePlayButton", "SoundButton"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case uses the fixture that is already set up; comparing addresses tells it from
    // the others.
    if (&c != &cases.front()) Fresh();
    if (c.tv) Application::SetPlatform(RuntimePlatform::AndroidTV);
    if (c.services) LoadWithServices();
    else Load();
    Stand(c.coins, c.farthest);
    // An arrival platform in the save is what counts as a ship waiting.
    if (c.shipWaiting) save().SetArrivalPlatform(15);
    EXPECT_EQ(OpenColumn(), c.column);
    EXPECT_TRUE(menu().ColumnOpen());
  }
}

TEST_F(MenuPlatformTest, TheButtonsSayTheirCounts) {
  LoadWithServices();
  // Two achievements are marked by hand, which gives the 2 in 2/11 below.
  Achievements::AchievementManager::Instance().achieved[Achievements::AchievementType::Combo6] = true;
  Achievements::AchievementManager::Instance().achieved[Achievements::AchievementType::WinGame] = true;
  Stand(38, 57);
  save().SetCombo(14);
  OpenColumn();
  EXPECT_EQ(menu().CreditsToGoText->ActualText(), "22") << "60 coins for a ticket, 38 in hand";
  EXPECT_EQ(menu().BackToText->ActualText(), "Back to 57");
  // The total comes from the code and not from a literal, so adding a selfie does not break this
  // test.
  EXPECT_EQ(menu().SelfiesText->ActualText(), "Selfies 0/" + std::to_string(Selfies::Total()));
  EXPECT_EQ(menu().AchievementText->ActualText(), "Achievements 2/11");
  EXPECT_EQ(menu().BestScoreText->ActualText(), "Best combo 14");

  // The coins-to-go button only tells.
  menu().TicketToGoButton->Click();
  // Two frames would be enough for a close to begin, had the click started one.
  Frames(2);
  EXPECT_TRUE(menu().ColumnOpen());
}

// The column's Facebook button is the account's own: it signs in from the stand-in's
// fixture, opens the ranking, and from then on shows the player's place.
TEST_F(MenuPlatformTest, TheFacebookButtonSignsInAndThenShowsThePlayersPlace) {
  LoadWithServices();
  Stand(10);
  OpenColumn();
  FacebookButton& button = *menu().FacebookButton;
  EXPECT_TRUE(button.LoginContent->ActiveSelf());
  EXPECT_FALSE(button.LoggedInContent->ActiveSelf());

  button.Click();
  // Comes while the first sign-in is still running and must be ignored; the call count below
  // proves it.
  button.Click();
  FriendsRankingView* ranking = FriendsRankingView::Find();
  ASSERT_TRUE(ranking);
  // Waits for both: the ranking may be up while the button's sign-in still has work to finish.
  ASSERT_TRUE(FramesUntil([&] { return ranking->Visible && !button.LoginRunning(); }));
  EXPECT_EQ(Tarvik::Facebook::Instance().State, Tarvik::Facebook::ApiState::LoggedIn);
  EXPECT_EQ(ranking->MePosition, 1) << "alone in the ranking";
  EXPECT_EQ(Services::Get().Facebook().calls.Count("LogInWithReadPermissions"), 1)
      << "a second tap while signing in starts nothing";

  EXPECT_TRUE(ranking->OnMenuButton());
  // The back key closes the ranking, and the menu comes back by itself; OpenColumn then builds the
  // column anew with the signed-in content.
  ASSERT_TRUE(FramesUntil([&] { return !ranking->Visible && menu().Visible; }));
  OpenColumn();
  EXPECT_FALSE(button.LoginContent->ActiveSelf());
  EXPECT_TRUE(button.LoggedInContent->ActiveSelf());
  EXPECT_EQ(button.PositionText->ActualText(), "1");
}

TEST_F(MenuPlatformTest, AStepThatFailsLeavesOutItsButtonAndTheRestStill) {
  struct Case {
    const char* name;
    const char* achievements;
    bool facebook;
    bool logged;
    std::vector<std::string> column;
  };
  // The two cases differ in kind. An exception while a button is prepared costs that button and is
  // logged, while a service that is simply absent leaves its button out silently. In both, the
  // buttons after it still take their slots in order.
  const std::vector<Case> cases = {
      {"the achievements cannot be counted", "quor.testing.UncountableAchievements", true, true,
       {"CharacterButton", "TicketToGoButton", "SelfieButton", "LeaderboardButton", "FacebookButton", "GooglePlayButton",
        "SoundButton"}},
      {"no Facebook account to sign in to", "Achievements.AchievementManager", false, false,
       {"CharacterButton", "TicketToGoButton", "SelfieButton", "AchievementsButton", "LeaderboardButton", "GooglePlayButton",
        "SoundButton"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != &cases.front()) Fresh();
    // Without this, a line logged while the fixture was set up could be taken for the case's own.
    log.Clear();
    LoadWithServices(c.achievements, "", c.facebook);
    Stand(10);
    EXPECT_EQ(OpenColumn(), c.column);
    EXPECT_EQ(log.Contains("is left out"), c.logged) << "only a failure is logged";
  }
}

TEST_F(MenuPlatformTest, TheMenuComesFromPlatformTenOrAfterASupplyBoxWhileTheLanderRestsAlone) {
  struct Case {
    const char* name;
    int platform;
    int boxes;
    bool resting;
    bool otherView;
    bool shown;
    // Defaulted, so only the last row has to name it.
    bool arrivalTap = false;
  };
  // The menu needs platform 10 or a supply box, a resting lander and no other view in the way.
  // Platform 9 without a box fails the first condition and passes with one box. The fuel bar does
  // not count as in the way, but the exit prompt does, and so does an arrival button that waits
  // for a tap.
  const std::vector<Case> cases = {
      {"platform 9 before a supply box", 9, 0, true, false, false},
      {"platform 10", 10, 0, true, false, true},
      {"platform 9 after a supply box", 9, 1, true, false, true},
      {"platform 10 in flight", 10, 0, false, false, false},
      {"platform 12 under the exit prompt", 12, 1, true, true, false},
      {"platform 12 beside the fuel bar", 12, 1, true, false, true},
      {"platform 12 while an arrived ship waits for its tap", 12, 1, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != &cases.front()) Fresh();
    Load();
    save().SetLanderPlatform(c.platform);
    save().SetSupplyBoxCount(c.boxes);
    game().OnPlatform = c.resting;
    if (c.otherView) views().ExitPrompt->ShowAnimated();
    // The case's name decides this step: without the words "fuel bar" in it the bar would not be
    // shown and the row would test nothing special.
    if (std::string(c.name).find("fuel bar") != std::string::npos) views().FuelBar->Show();
    if (c.arrivalTap) {
      views().ArrivalHUD->Show();
      // The active button, and not just the visible view, marks the arrived ship as waiting.
      views().ArrivalHUD->Button->GetObject().SetActive(true);
    }
    Frames(40);
    EXPECT_EQ(menu().Visible, c.shown);
  }
}

TEST_F(MenuPlatformTest, ItLeavesAtATakeOffEvenWithItsColumnOpen) {
  Load();
  Stand(75, 13);
  OpenColumn();
  game().OnPlatform = false;
  Frames(1);
  EXPECT_TRUE(menu().Hiding);
  // Unlike a normal close, which sends the buttons off one by one, a take-off empties the column
  // within one frame.
  EXPECT_TRUE(menu().CurrentButtons().empty()) << "every button goes at once";
  Frames(30);
  EXPECT_FALSE(menu().Visible);
  EXPECT_FALSE(menu().ColumnOpen());
}

TEST_F(MenuPlatformTest, TenButtonsComeInFourHundredthsApartAndLeaveInTwoHundredthsLastFirst) {
  // The phone table reaches nine buttons with every service; the privacy button makes the tenth.
  LoadWithServices("Achievements.AchievementManager", R"({"type": "PrivacyManager"})");
  // The consent answer arrives some frames after loading. Opening the column earlier could leave
  // the privacy button out and give nine.
  ASSERT_TRUE(FramesUntil([] { return PrivacyManager::HasInstance() && PrivacyManager::Instance().Ready; }));
  ASSERT_TRUE(PrivacyManager::GDPRApplies()) << "the consent stand-in answers that consent applies";
  Stand(75, 13);
  ASSERT_TRUE(FramesUntil([&] { return menu().Visible && !menu().IsPlaying(); }));
  // A tenth of the pace, so that the waits fall close to their marks between frames.
  Time::SetTimeScale(0.1f);
  // Elapsed is scaled game time: at a tenth of the pace a frame adds 0.1/60, about 0.0017 s.
  const double opened = Time::Elapsed();
  menu().Open();
  ASSERT_EQ(menu().CurrentButtons().size(), MenuPlatform::MaxColumn);
  std::vector<double> shown(MenuPlatform::MaxColumn, -1.0);
  // 400 slow frames cover about 0.67 s of game time, well past the last button at 0.36 s. A button
  // is marked in the first frame in which it is visible, and -1 means not seen yet.
  for (int frame = 0; frame < 400; ++frame) {
    for (size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] < 0.0 && menu().CurrentButtons()[i]->Visible) shown[i] = Time::Elapsed() - opened;
    }
    Frames(1);
  }
  const double frame = 0.1 / 60.0;
  // Each wait can overshoot by up to a frame and the waits follow one another, so the tolerance
  // grows with the slot: one frame for slot 0, ten for slot 9, which is due at 9 × 0.04 = 0.36 s.
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], 0.04 * static_cast<double>(i), (i + 1) * frame) << i;
  EXPECT_NEAR(shown.back(), 0.36, 10 * frame) << "the tenth starts its intro 0.36 s after the press";

  // The buttons are copied out first, so that the marks below do not depend on the menu's own list
  // while it closes.
  std::vector<GuiButton*> buttons;
  for (auto& b : menu().CurrentButtons()) buttons.push_back(b.Get());
  const double closed = Time::Elapsed();
  menu().Close();
  std::vector<double> hidden(buttons.size(), -1.0);
  double outro = -1.0;
  for (int f = 0; f < 400 && outro < 0.0; ++f) {
    for (size_t i = 0; i < buttons.size(); ++i) {
      if (hidden[i] < 0.0 && buttons[i]->Hiding) hidden[i] = Time::Elapsed() - closed;
    }
    // Looked at after the buttons in the same pass, so a button that leaves in the outro's frame
    // is still marked before the loop ends.
    if (menu().IsPlayingSequence("MenuOutro")) outro = Time::Elapsed() - closed;
    Frames(1);
  }
  for (size_t i = 0; i + 1 < hidden.size(); ++i) EXPECT_GT(hidden[i], hidden[i + 1]) << "the last leaves first";
  // Closing runs backwards in steps of 0.02 s: slot 9 leaves at once, slot 0 after 9 × 0.02 = 0.18
  // s, and the outro follows one step later at 0.2 s.
  EXPECT_NEAR(hidden.front(), 0.18, 10 * frame);
  EXPECT_NEAR(outro, 0.2, 11 * frame) << "MenuOutro plays 0.2 s after the press";
  // At the slow pace 100 frames are only about 0.17 s of game time, in which the outro has to end.
  Frames(100);
  EXPECT_FALSE(menu().ColumnOpen());
  EXPECT_TRUE(menu().MenuButton->GetObject().ActiveInHierarchy()) << "the closed menu shows its menu button again";
}

TEST_F(MenuPlatformTest, TheBackKeyClosesAnOpenColumnAndOnATvOpensAClosedOne) {
  struct Case {
    const char* name;
    bool tv;
    bool open;
    bool handled;
    bool openAfter;
  };
  // A closed menu on a phone lets the key pass, so that something else can use it; on a TV the
  // same key opens the column. An open column takes the key on both and closes.
  const std::vector<Case> cases = {
      {"phone, closed", false, false, false, false},
      {"phone, open", false, true, true, false},
      {"TV, closed", true, false, true, true},
      {"TV, open", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != &cases.front()) Fresh();
    if (c.tv) Application::SetPlatform(RuntimePlatform::AndroidTV);
    Load();
    Stand(75, 13);
    ASSERT_TRUE(FramesUntil([&] { return menu().Visible && !menu().IsPlaying(); }));
    if (c.open) {
      menu().Open();
      Frames(30);
    }
    EXPECT_EQ(menu().OnMenuButton(), c.handled);
    // True in all four cases, even where OnMenuButton has just returned false: the menu still
    // listens to the key but did not use it.
    EXPECT_TRUE(menu().HandlesMenuButton());
    Frames(40);
    EXPECT_EQ(menu().ColumnOpen(), c.openAfter);
  }
}

TEST_F(MenuPlatformTest, InJapaneseTheCoinsAndTheirWordsChangePlacesAndRise) {
  Load();
  // Copied by value, because Fresh destroys this menu before the positions are compared.
  const glm::vec3 credits = menu().CreditsToGoText->GetTransform().LocalPosition();
  const glm::vec3 words = menu().ToGoText->GetTransform().LocalPosition();
  Fresh();
  // Chosen before Load, since the two texts are moved when the menu starts.
  ASSERT_TRUE(Localization::Instance()->SetCurrentLanguage("Japanese", false));
  ASSERT_TRUE(LocalizeUtil::IsJapanese());
  Load();
  EXPECT_EQ(menu().CreditsToGoText->GetTransform().LocalPosition(), words + glm::vec3(0, 0.2f, 0));
  EXPECT_EQ(menu().ToGoText->GetTransform().LocalPosition(), credits + glm::vec3(0, 0.2f, 0));
}

TEST_F(MenuPlatformTest, AMenuWithTooFewSlotsSaysSoAndShowsWhatFits) {
  // Replaces the real interface scene with a small one whose menu lists only two slots. It has to
  // be written before Load, which reads it.
  Scene("Gui", R"({"objects": [{"name": "Gui", "components": [{"type": "Gui", "GuiCamera": "Gui/GuiCamera", "Views": "Gui/Views"}],
    "children": [
      {"name": "GuiCamera", "position": [0, 0, -15], "components": [{"type": "quor.Camera", "Orthographic": true,
        "OrthographicSize": 5, "CullingMask": 32}]},
      {"name": "Views", "components": [{"type": "GuiViews", "MenuPlatform": "Gui/MenuPlatform", "All": ["Gui/MenuPlatform"]}]},
      {"template": "MenuPlatform", "components": [{"type": "MenuPlatform", "AllButtons": [
        "Gui/MenuPlatform/Column/CharacterButton", "Gui/MenuPlatform/Column/TicketButton"]}]}]}]})");
  Load();
  // Both complaints are logged on loading, before the column is opened for the first time.
  EXPECT_TRUE(log.Contains("2 slots for a column of up to 10"));
  EXPECT_TRUE(log.Contains("SoundButton is not among AllButtons"));
  // With 75 coins the column begins with the character and ticket buttons, and these two take the
  // two slots.
  Stand(75, 13);
  ASSERT_TRUE(FramesUntil([&] { return menu().Visible && !menu().IsPlaying(); }));
  menu().Open();
  Frames(30);
  EXPECT_TRUE(menu().CharacterButton->Visible);
  EXPECT_TRUE(menu().TicketButton->Visible);
  EXPECT_FALSE(menu().SoundButton->Visible) << "no slot, no button";
}

// The sound switch

TEST_F(MenuPlatformTest, TheSoundSwitchStoresItsChoiceAndSetsTheMixer) {
  Load();
  Stand(75, 13);
  OpenColumn();
  SoundButton& sound = *menu().SoundButton;
  auto volume = [&] {
    // Starts at a value that neither state gives, 0 or -100 dB, so a failed read cannot pass for a
    // right answer.
    float v = 1.0f;
    EXPECT_TRUE(game().Mixer->GetFloat("masterVolume", v));
    return v;
  };
  // The on state is the default, and the steps below depend on it, as every click flips the
  // setting.
  ASSERT_TRUE(save().SoundSetting());
  EXPECT_TRUE(sound.On->ActiveSelf());
  EXPECT_FALSE(sound.Off->ActiveSelf());

  struct Step {
    bool on;
    float decibels;
  };
  // Ends switched off on purpose: the restart below then has to find a value that differs from the
  // default.
  for (const Step& step : {Step{false, -100.0f}, Step{true, 0.0f}, Step{false, -100.0f}}) {
    sound.Click();
    EXPECT_EQ(save().SoundSetting(), step.on);
    EXPECT_EQ(volume(), step.decibels);
    EXPECT_EQ(sound.On->ActiveSelf(), step.on);
    EXPECT_EQ(sound.Off->ActiveSelf(), !step.on);
  }

  // Stored: a game started again reads it and stays silent.
  Restart();
  // Drops the save held in memory, so the next Instance reads from the data folder.
  SaveGame::Forget();
  EXPECT_FALSE(SaveGame::Instance().SoundSetting());
  // No click here: loading the game alone must carry the stored choice to the mixer.
  Load();
  EXPECT_EQ(volume(), -100.0f);
}

}  // namespace
}  // namespace quor::testing

// Registers the class, so that a scene can name it as a component; the failure case above loads it
// by its dotted name.
QUOR_COMPONENT(quor::testing::UncountableAchievements);
