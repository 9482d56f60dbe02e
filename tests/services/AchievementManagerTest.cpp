/*
 * Drives the achievement manager and the toast message through a test engine with a recording Play
 * Games account. An unlock goes from the manager into the save and, as a report, to the account,
 * which marks each report as accepted or refused. The tests follow that path signed in, signed out
 * and across a restart. The toast tests count frames to see when a message appears and goes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/SaveGame.h"
#include "interface/TextSource.h"
#include "platform/scene/Object.h"
#include "platform/services/PlayGamesService.h"
#include "platform/services/Services.h"
#include "services/AchievementManager.h"
#include "services/AchievementMessage.h"
#include "services/GooglePlayManager.h"
#include "support/EngineTest.h"

namespace quor::testing::achievements {

using Achievements::AchievementManager;
using Achievements::AchievementType;

// Call Start before manager(), whose object comes with the scene loaded there. The save may be
// filled earlier, so that the manager starts with what it holds.
class AchievementManagerTest : public EngineTest {
 protected:
  // The account's manager first, as the first scene makes it; then the game's scene.
  void Start(bool signIn) {
    GooglePlayManager::Create();
    Frames(1);
    if (signIn) SignIn();
    Scene("Achieve", R"({"objects": [{"name": "Game", "components": [{"type": "Achievements.AchievementManager"}]}]})");
    SceneManager::Get().LoadNow("Achieve");
    Frames(2);
  }
  void SignIn() {
    GooglePlayManager::Instance().Login();
    Frames(3);
    ASSERT_TRUE(GooglePlayManager::Instance().LoggedIn());
  }
  PlayGamesService& account() { return Services::Get().PlayGames(); }
  AchievementManager& manager() { return AchievementManager::Instance(); }
  // Keeps the order of the reports, so a comparison with a whole list also checks order and
  // repeats.
  std::vector<std::string> Reported(bool accepted) {
    std::vector<std::string> ids;
    for (auto& r : account().AchievementReports()) {
      if (r.accepted == accepted) ids.push_back(r.id);
    }
    return ids;
  }
};

TEST_F(AchievementManagerTest, EachUnlockRecordsItsTypeInTheSaveAndReportsItsIdOnce) {
  struct Case {
    std::function<void(AchievementManager&)> unlock;
    const char* name;
    const char* id;
  };
  // BounceAndLand is recorded as "BounceLand", the one name here that differs from its method.
  const Case cases[] = {
      {[](AchievementManager& m) { m.SkipOver(); }, "SkipOver", "quor.achievement.skipover"},
      {[](AchievementManager& m) { m.Combo6(); }, "Combo6", "quor.achievement.combo6"},
      {[](AchievementManager& m) { m.Combo12(); }, "Combo12", "quor.achievement.combo12"},
      {[](AchievementManager& m) { m.Combo24(); }, "Combo24", "quor.achievement.combo24"},
      {[](AchievementManager& m) { m.Combo60(); }, "Combo60", "quor.achievement.combo60"},
      {[](AchievementManager& m) { m.Combo120(); }, "Combo120", "quor.achievement.combo120"},
      {[](AchievementManager& m) { m.Combo360(); }, "Combo360", "quor.achievement.combo360"},
      {[](AchievementManager& m) { m.WinGame(); }, "WinGame", "quor.achievement.wingame"},
      {[](AchievementManager& m) { m.AllSelfies(); }, "AllSelfies", "quor.achievement.allselfies"},
      {[](AchievementManager& m) { m.FirstSelfie(); }, "FirstSelfie", "quor.achievement.firstselfie"},
      {[](AchievementManager& m) { m.BounceAndLand(); }, "BounceLand", "quor.achievement.bounceland"},
  };
  Start(true);
  int count = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the single report below belongs to this achievement alone. The
    // manager and the save carry on from case to case, hence the running count.
    account().calls.Clear();
    c.unlock(manager());
    c.unlock(manager());
    EXPECT_EQ(manager().AchievedCount(), ++count);
    EXPECT_TRUE(SaveGame::Instance().HasAchieved(c.name));
    EXPECT_EQ(account().calls.Count("ReportProgress"), 1) << "twice unlocked, once reported";
    ASSERT_FALSE(account().AchievementReports().empty());
    EXPECT_EQ(account().AchievementReports().back().id, c.id);
    EXPECT_EQ(account().AchievementReports().back().value, 100.0);
    EXPECT_TRUE(log.Contains(std::string("Android Report Achievement ") + c.name));
  }
  EXPECT_EQ(manager().Total(), 11);
  EXPECT_EQ(account().Achievements().size(), 11u);
  // The save keeps them: stored with the next save, read at the next start.
  SaveGame::Instance().Save();
  Restart();
  // No sign-in here, so the eleven can come only from the save and not from the account.
  Start(false);
  EXPECT_EQ(manager().AchievedCount(), 11);
}

TEST_F(AchievementManagerTest, OnlyTheCombosOfTheTableUnlockAndAgainAfterAResetNothingNew) {
  Start(true);
  // Six of these thirteen are in the table: 6, 12, 24, 60, 120 and 360. Neighbours such as 5, 7,
  // 13 and 59 unlock nothing, and neither does 720, past the last entry.
  for (int combo : {1, 5, 6, 7, 12, 13, 24, 59, 60, 120, 200, 360, 720}) manager().Combo(combo);
  EXPECT_EQ(manager().AchievedCount(), 6);
  account().calls.Clear();
  // The loop ends on 6, which is already unlocked, so even the combo that matches must send
  // nothing.
  for (int combo = 1; combo <= 6; ++combo) manager().Combo(combo);
  EXPECT_EQ(account().calls.Count("ReportProgress"), 0);
}

TEST_F(AchievementManagerTest, TheStartReportsWhatTheSaveHoldsAndAgainWhenTheSignInSucceeds) {
  for (const char* name : {"Combo6", "WinGame", "BounceLand"}) SaveGame::Instance().SetAchievement(name);
  SaveGame::Instance().Save();
  // Signed out at the start, as while the sign-in still runs: the reports are refused.
  Start(false);
  EXPECT_EQ(manager().AchievedCount(), 3);
  const std::vector<std::string> three = {"quor.achievement.combo6", "quor.achievement.wingame", "quor.achievement.bounceland"};
  EXPECT_EQ(Reported(false), three);
  EXPECT_TRUE(Reported(true).empty());
  // Unlocked while signed out: recorded, refused, and not lost.
  manager().SkipOver();
  EXPECT_TRUE(Reported(true).empty());
  SignIn();
  // SkipOver was unlocked last yet comes first: the reports after a sign-in follow a fixed order,
  // not the order of the unlocks.
  const std::vector<std::string> four = {"quor.achievement.skipover", "quor.achievement.combo6", "quor.achievement.wingame",
                                         "quor.achievement.bounceland"};
  EXPECT_EQ(Reported(true), four);
  EXPECT_EQ(account().Achievements().size(), 4u);
}

class AchievementMessageTest : public EngineTest {
 protected:
  // The base sets up the engine before a scene can be loaded into it.
  void SetUp() override {
    EngineTest::SetUp();
    Scene("Toast", R"({"objects": [{"template": "AchievementMessage"}]})");
    SceneManager::Get().LoadNow("Toast");
    Frames(1);
  }
  AchievementMessage& toast() { return *Object::FindFirst<AchievementMessage>(true); }
};

TEST_F(AchievementMessageTest, EachToastSaysItsWordThenGoesWhenItsIntroEnds) {
  struct Case {
    std::function<void(AchievementMessage&)> show;
    const char* text;
  };
  const Case cases[] = {
      {[](AchievementMessage& m) { m.ShowSkipOver(); }, "Skip-over!"},
      {[](AchievementMessage& m) { m.ShowThankYou(); }, "Thank you!"},
      {[](AchievementMessage& m) { m.ShowPlatforms(); }, "300 platforms!"},
  };
  // The platform toast takes its number from the save, so 300 here becomes "300 platforms!" below.
  SaveGame::Instance().SetLanderPlatform(300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    c.show(toast());
    Frames(1);
    EXPECT_TRUE(toast().Visible);
    EXPECT_TRUE(toast().IsPlayingSequence("Intro"));
    ASSERT_TRUE(toast().Text);
    EXPECT_EQ(toast().Text->ActualText(), c.text);
    // 160 frames outlast the "Intro" sequence, and its end hides both the toast and its text.
    Frames(160);
    EXPECT_FALSE(toast().Visible);
    EXPECT_FALSE(toast().Text->GetObject().ActiveInHierarchy());
  }
  // A second toast while the first plays stays for its whole "Intro".
  toast().ShowSkipOver();
  Frames(100);
  toast().ShowThankYou();
  Frames(100);
  // Now 200 frames after the first toast, which alone would have gone by 160, but only 100 after
  // the second. The 60 frames below bring the second to 160, and it goes.
  EXPECT_TRUE(toast().Visible);
  EXPECT_EQ(toast().Text->ActualText(), "Thank you!");
  Frames(60);
  EXPECT_FALSE(toast().Visible);
}

}  // namespace quor::testing::achievements
