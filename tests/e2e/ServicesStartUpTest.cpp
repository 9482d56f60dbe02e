/*
 * Starts the game against simulated services whose failures are set by JSON files, and measures in
 * frames how long the start is held up. Settings writes a service's file and has to run before
 * Boot, whose frame count the tests compare with the time-outs at 60 frames a second. The log then
 * shows the reason for a delay, and the Firebase, privacy and game values show in what state the
 * game went on.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Game.h"
#include "core/GameVars.h"
#include "platform/services/FirebaseService.h"
#include "platform/services/Services.h"
#include "platform/storage/Files.h"
#include "services/FirebaseInit.h"
#include "services/PrivacyManager.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"

namespace quor::testing::servicesstartup {

// The real game, started headless from its first scene against services that fail in the
// ways their settings files under the data folder say.
class ServicesStartUpTest : public EngineTest {
 protected:
  void Settings(const std::string& service, const std::string& json) {
    Files::CreateDirectories(Services::Folder());
    ASSERT_TRUE(Files::WriteAtomic(Services::PathOf(service + ".json"), json));
  }
  // Boots; the frames it took to Ready, or -1.
  int Boot() { return BootFromSplash(engine(), 1500); }
};

// Consent time-out (8 s) and remote configuration's (10 s) with some frames of loading.
constexpr int WorstFrames = (8 + 10 + 2) * 60;

TEST_F(ServicesStartUpTest, ADependencyCheckThatFailsDelaysTheStartByItsTimeOutAndSaysWhy) {
  Settings("firebase", R"({"dependencyStatus": "UnavailableUpdaterequired"})");
  const int frames = Boot();
  ASSERT_GT(frames, 0);
  // The 10 s time-out is 600 frames. Fewer would mean the wait was cut short; the limit of 720
  // leaves 120 for loading.
  EXPECT_GE(frames, 10 * 60);
  EXPECT_LE(frames, 10 * 60 + 120);
  EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableUpdaterequired"));
  EXPECT_TRUE(log.Contains("Remote configuration is not ready after 10 s (its dependencies are UnavailableUpdaterequired)"));
  EXPECT_FALSE(FirebaseInit::Instance().ReadyToUse);
  EXPECT_EQ(GameVars::TryCharacterFrequency().TotalMinutes(), 240.0);
  EXPECT_TRUE(Game::Instance().OnPlatform);
}

TEST_F(ServicesStartUpTest, ARemoteConfigurationThatHangsDelaysTheStartByItsTimeOutAndSaysWhere) {
  struct Case {
    const char* settings;
    const char* stage;
  };
  for (const Case& c : {Case{R"({"dependencyTask": "never"})", "checking its dependencies"},
                        Case{R"({"defaultsTask": "never"})", "installing its defaults"}}) {
    SCOPED_TRACE(c.settings);
    // Gives each case an engine of its own; these two calls pair up with the SetUp and TearDown
    // that gtest runs around the test. The log is cleared so that a line from the case before
    // cannot satisfy Contains.
    TearDown();
    SetUp();
    log.Clear();
    Settings("firebase", c.settings);
    const int frames = Boot();
    ASSERT_GT(frames, 0);
    // WorstFrames is 1200 and Boot gives up at 1500, so a start that is somewhat too slow still
    // returns its count and fails here.
    EXPECT_LE(frames, WorstFrames);
    EXPECT_TRUE(log.Contains(std::string("Remote configuration is not ready after 10 s (") + c.stage + ")"));
  }
}

TEST_F(ServicesStartUpTest, AConsentBridgeThatNeverAnswersOrIsMissingStillLetsTheGameLoad) {
  struct Case {
    const char* settings;
    const char* line;
    int atLeast;
  };
  for (const Case& c : {Case{R"({"completion": "never"})", "The consent bridge did not answer in 8 s", 8 * 60},
                        Case{R"({"missing": true})", "ClassNotFoundException: com.tarvikgames.UMPRequester", 0}}) {
    SCOPED_TRACE(c.settings);
    TearDown();
    SetUp();
    log.Clear();
    Settings("consent", c.settings);
    const int frames = Boot();
    ASSERT_GT(frames, 0);
    EXPECT_GE(frames, c.atLeast);
    // This allows 480 to 600 frames for the bridge that never answers, and 0 to 120 for the
    // missing one, which is not waited for.
    EXPECT_LE(frames, c.atLeast + 120) << "remote configuration starts right after";
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_TRUE(PrivacyManager::Instance().Ready);
    EXPECT_TRUE(FirebaseInit::Instance().ReadyToUse);
    EXPECT_FALSE(Services::Get().Firebase().CrashCollectionEnabled()) << "no answer is no consent";
  }
}

TEST_F(ServicesStartUpTest, AFailedFetchStartsAtOnceWithTheDefaultsAndAServedValueIsReadOnTheNextRun) {
  Settings("firebase", R"({"fetchOutcome": "error"})");
  // The served value is already there in the first run, so the 240 minutes below show that the
  // failed fetch kept it out.
  Files::WriteAtomic(Services::PathOf("remote-config.json"), R"({"try_character_frequency": 60})");
  const int frames = Boot();
  ASSERT_GT(frames, 0);
  EXPECT_LT(frames, 120);
  EXPECT_TRUE(log.Contains("Fetch failed for unknown reason"));
  EXPECT_EQ(GameVars::TryCharacterFrequency().TotalMinutes(), 240.0);

  // Drops the fetch error; the served file stays as it was, and the second run reads its 60.
  Settings("firebase", "{}");
  Restart();
  ASSERT_GT(Boot(), 0);
  Frames(5);
  EXPECT_TRUE(log.Contains("Remote data loaded and ready"));
  EXPECT_EQ(GameVars::TryCharacterFrequency().TotalMinutes(), 60.0);
}

}  // namespace quor::testing::servicesstartup
