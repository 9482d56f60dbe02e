/*
 * Tests the start of Firebase, the remote configuration it fetches and the forwarding of log lines
 * to the crash log. The service's settings choose how each step ends, so a test sets them and the
 * served values first and then runs the start. That start goes through the dependency check, the
 * defaults, the fetch and the activation, and the reads show which value is in force. Most served
 * values differ from the game's default of 240 minutes, which tells a remote value from a default.
 */
#include <gtest/gtest.h>

#include <thread>

#include "core/GameVars.h"
#include "platform/services/FirebaseService.h"
#include "platform/services/Services.h"
#include "services/FirebaseInit.h"
#include "services/FirebaseUtil.h"
#include "support/EngineTest.h"

namespace quor::testing::firebaseinit {

using TaskEnd = FirebaseService::TaskEnd;
using FetchOutcome = FirebaseService::FetchOutcome;

class FirebaseInitTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Boot();
  }
  // The served value is set after the load, and a test may replace it before Start. The scene's
  // isDebugBuild decides how long fetched values stay fresh: 0 hours when true, 12 when false.
  void Boot(bool debugBuild = false) {
    Scene("Remote", std::string(R"({"objects": [{"name": "Firebase", "components": [{"type": "FirebaseInit", "isDebugBuild": )") +
                        (debugBuild ? "true" : "false") + "}]}]}");
    SceneManager::Get().LoadNow("Remote");
    fb().served = std::map<std::string, std::string>{{"try_character_frequency", "90"}};
  }
  FirebaseService& fb() { return Services::Get().Firebase(); }
  FirebaseInit& init() { return FirebaseInit::Instance(); }
  // SetDefaults has to come before Init, which without defaults logs that they are missing and
  // does not become ready. Eight frames are enough to become ready even when the fetch itself does
  // not end.
  void Start() {
    FirebaseUtil::SetDefaults();
    init().Init();
    Frames(8);
  }
};

TEST_F(FirebaseInitTest, EveryFetchOutcomeIsLoggedAndOnlyASuccessfulOneIsActivated) {
  struct Case {
    TaskEnd task;
    FetchOutcome outcome;
    const char* taskLine;
    const char* statusLine;  // none for a success
    bool activated;
  };
  const char* completed = "Fetch completed successfully!";
  const char* faulted = "Fetch encountered an error.";
  const char* canceled = "Fetch canceled.";
  // Two things vary independently: how the task ended picks the first line, and the outcome picks
  // the second. Only the outcome decides on activation, so a faulted or canceled task with Success
  // still activates.
  const Case cases[] = {
      {TaskEnd::Completed, FetchOutcome::Success, completed, nullptr, true},
      {TaskEnd::Completed, FetchOutcome::Throttled, completed, "Fetch throttled until ", false},
      {TaskEnd::Completed, FetchOutcome::Error, completed, "Fetch failed for unknown reason", false},
      {TaskEnd::Completed, FetchOutcome::Pending, completed, "Latest Fetch call still pending.", false},
      {TaskEnd::Faulted, FetchOutcome::Success, faulted, nullptr, true},
      {TaskEnd::Faulted, FetchOutcome::Throttled, faulted, "Fetch throttled until ", false},
      {TaskEnd::Faulted, FetchOutcome::Error, faulted, "Fetch failed for unknown reason", false},
      {TaskEnd::Faulted, FetchOutcome::Pending, faulted, "Latest Fetch call still pending.", false},
      {TaskEnd::Canceled, FetchOutcome::Success, canceled, nullptr, true},
      {TaskEnd::Canceled, FetchOutcome::Throttled, canceled, "Fetch throttled until ", false},
      {TaskEnd::Canceled, FetchOutcome::Error, canceled, "Fetch failed for unknown reason", false},
      {TaskEnd::Canceled, FetchOutcome::Pending, canceled, "Latest Fetch call still pending.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.taskLine) + " / " + (c.statusLine ? c.statusLine : "success"));
    // Each round needs a fresh engine. The framework has already called SetUp and will call
    // TearDown after the test, so tearing down first keeps the pairs balanced.
    TearDown();
    SetUp();
    // Cleared after SetUp, so that lines from an earlier round or from the boot cannot satisfy the
    // checks below.
    log.Clear();
    fb().settings.fetchTask = c.task;
    fb().settings.fetchOutcome = c.outcome;
    Start();
    EXPECT_TRUE(init().ReadyToUse) << "a failed fetch leaves the defaults in force";
    EXPECT_TRUE(log.Contains("RemoteConfig configured and ready!"));
    EXPECT_TRUE(log.Contains("Fetching data with cacheExpiration.TotalHours 12..."));
    EXPECT_TRUE(log.Contains(c.taskLine));
    if (c.statusLine) {
      EXPECT_TRUE(log.Contains(c.statusLine));
    }
    EXPECT_EQ(init().remoteConfigFetchAndActive, c.activated);
    EXPECT_EQ(log.Contains("Remote data loaded and ready (last fetch time "), c.activated);
    EXPECT_EQ(init().GetLongValue("try_character_frequency"), c.activated ? 90 : 240);
  }
}

TEST_F(FirebaseInitTest, AFetchThatNeverEndsStillLeavesRemoteConfigurationReady) {
  fb().settings.fetchTask = TaskEnd::Never;
  Start();
  // Readiness must not wait for the fetch; until that ends, the default is what is read.
  EXPECT_TRUE(init().ReadyToUse);
  EXPECT_EQ(init().GetLongValue("try_character_frequency"), 240);
  EXPECT_FALSE(log.Contains("Fetch completed successfully!"));
}

TEST_F(FirebaseInitTest, ADebugBuildFetchesAfreshOnEveryStart) {
  // This fetch leaves 90 stored and fresh, so the debug start below has a value it could reuse but
  // must not.
  Start();
  EXPECT_EQ(fb().calls.Count("Fetch"), 1);
  Restart();
  Boot(true);
  // Set after Boot, which serves 90 on its own and would overwrite an earlier value.
  fb().served = std::map<std::string, std::string>{{"try_character_frequency", "45"}};
  Start();
  EXPECT_TRUE(log.Contains("Fetching data with cacheExpiration.TotalHours 0..."));
  EXPECT_EQ(fb().calls.Count("FetchFromCache"), 0);
  EXPECT_EQ(init().GetLongValue("try_character_frequency"), 45);

  // A release build within 12 hours keeps what it fetched.
  Restart();
  Boot(false);
  fb().served = std::map<std::string, std::string>{{"try_character_frequency", "10"}};
  Start();
  EXPECT_EQ(fb().calls.Count("FetchFromCache"), 1);
  // 10 is on offer, but the stored 45 is still fresh, so it stays in force.
  EXPECT_EQ(init().GetLongValue("try_character_frequency"), 45);
}

TEST_F(FirebaseInitTest, AFailingStartLeavesItNotReadyAndEveryReadRefuses) {
  struct Case {
    const char* name;
    std::function<void(FirebaseService&)> knobs;
    bool setDefaults;
    const char* line;
  };
  // A faulted check is reported as UnavailableOther. For a check that hangs no line is looked for,
  // so its entry is null. The last case leaves the service alone and skips SetDefaults instead.
  const Case cases[] = {
      {"dependencies unavailable",
       [](FirebaseService& s) { s.settings.dependencyStatus = firebase::DependencyStatus::UnavailableUpdaterequired; }, true,
       "Could not resolve all Firebase dependencies: UnavailableUpdaterequired"},
      {"dependency check faulted", [](FirebaseService& s) { s.settings.dependencyTask = TaskEnd::Faulted; }, true,
       "Could not resolve all Firebase dependencies: UnavailableOther"},
      {"dependency check hangs", [](FirebaseService& s) { s.settings.dependencyTask = TaskEnd::Never; }, true, nullptr},
      {"defaults missing", [](FirebaseService&) {}, false, "Firebase dafaults are missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    log.Clear();
    // The knobs must be in place before Init, which starts the check they steer.
    c.knobs(fb());
    if (c.setDefaults) FirebaseUtil::SetDefaults();
    init().Init();
    Frames(30);
    EXPECT_FALSE(init().ReadyToUse);
    if (c.line) {
      EXPECT_TRUE(log.Contains(c.line));
    }
    EXPECT_EQ(fb().calls.Count("Fetch"), 0);
    // All four kinds of read must throw with the key in the text. ADD_FAILURE marks one that
    // returns normally and still lets the rest run.
    for (auto read : std::vector<std::function<void()>>{[&] { init().GetBoolValue("try_character_frequency"); },
                                                         [&] { init().GetLongValue("try_character_frequency"); },
                                                         [&] { init().GetDoubleValue("try_character_frequency"); },
                                                         [&] { init().HasKey("try_character_frequency"); }}) {
      try {
        read();
        ADD_FAILURE() << "read before ready";
      } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Firebase is not ready try_character_frequency");
      }
    }
    EXPECT_EQ(GameVars::TryCharacterFrequency().TotalMinutes(), 240.0) << "the game goes on with its own default";
  }
}

TEST_F(FirebaseInitTest, DefaultsTheServiceRefusedAreNotReportedAsInstalled) {
  for (TaskEnd end : {TaskEnd::Faulted, TaskEnd::Canceled}) {
    TearDown();
    SetUp();
    log.Clear();
    fb().settings.defaultsTask = end;
    // The fetch fails too, so no remote value can hide what is read when the service has not taken
    // the defaults.
    fb().settings.fetchOutcome = FetchOutcome::Error;
    Start();
    EXPECT_FALSE(log.Contains("RemoteConfig configured and ready!"));
    EXPECT_TRUE(log.Contains("RemoteConfig did not take the defaults"));
    EXPECT_TRUE(init().ReadyToUse);
    EXPECT_EQ(init().GetLongValue("try_character_frequency"), 240) << "the game's own default, not 0";
    EXPECT_FALSE(init().HasKey("unknown"));
  }
}

TEST_F(FirebaseInitTest, AnActivationThatFailsIsNotReportedAsLoaded) {
  // The fetch itself succeeds here and only the activation fails, so the served 90 must not take
  // effect.
  fb().settings.activateTask = TaskEnd::Faulted;
  Start();
  EXPECT_FALSE(init().remoteConfigFetchAndActive);
  EXPECT_FALSE(log.Contains("Remote data loaded and ready"));
  EXPECT_TRUE(log.Contains("Fetched remote data could not be activated"));
  EXPECT_EQ(init().GetLongValue("try_character_frequency"), 240);
}

TEST_F(FirebaseInitTest, ReadsTakeTheActivatedValueElseTheDefaultElseNothing) {
  fb().served = std::map<std::string, std::string>{{"try_character_frequency", "90"}, {"empty", ""}, {"flag", "yes"},
                                                   {"ratio", "0.5"}};
  Start();
  struct Case {
    const char* key;
    bool hasKey, b;
    int64_t l;
    double d;
  };
  // An empty value counts as no key at all. "yes" is true but no number, so it reads as 0; "90" is
  // a number but not true; "0.5" is a double, yet 0 as a whole number.
  const Case cases[] = {
      {"try_character_frequency", true, false, 90, 90.0},
      {"empty", false, false, 0, 0.0},
      {"flag", true, true, 0, 0.0},
      {"ratio", true, false, 0, 0.5},
      {"unknown", false, false, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(init().HasKey(c.key), c.hasKey);
    EXPECT_EQ(init().GetBoolValue(c.key), c.b);
    EXPECT_EQ(init().GetLongValue(c.key), c.l);
    EXPECT_DOUBLE_EQ(init().GetDoubleValue(c.key), c.d);
  }
}

TEST_F(FirebaseInitTest, TheTrialFrequencyIsARemoteNumberOfMinutesKeptInRange) {
  struct Case {
    const char* remote;
    double minutes;
    bool warned;
  };
  // The range is 0 to 5256000, both ends allowed. -30 becomes 0 and 5256001 becomes 5256000, each
  // with a warning. "soon" is no number, reads as 0 and so passes without one. 9223372036854775807
  // is the largest 64-bit signed value and must be cut to the limit without overflowing.
  const Case cases[] = {
      {"90", 90.0, false},
      {"0", 0.0, false},
      {"-30", 0.0, true},
      {"5256000", 5256000.0, false},
      {"5256001", 5256000.0, true},
      {"9223372036854775807", 5256000.0, true},
      {"soon", 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remote);
    TearDown();
    SetUp();
    log.Clear();
    // Asking this early must not throw, although a direct read from FirebaseInit does until it is
    // ready.
    EXPECT_EQ(GameVars::TryCharacterFrequency().TotalMinutes(), 240.0) << "before remote configuration is ready";
    fb().served = std::map<std::string, std::string>{{"try_character_frequency", c.remote}};
    Start();
    EXPECT_EQ(GameVars::TryCharacterFrequency().TotalMinutes(), c.minutes);
    EXPECT_EQ(log.Contains("try_character_frequency " + std::string(c.remote) + " is out of range"), c.warned);
  }
}

TEST_F(FirebaseInitTest, MainThreadLinesReachTheCrashLogOnlyWhileEnabledAndAllowed) {
  // A line has to pass two switches: collection on the service and the enabled state of the
  // component. "too early" is logged with the first one off and is dropped, not kept for later.
  fb().SetCrashCollectionEnabled(false);
  Log::Warning("too early");
  fb().SetCrashCollectionEnabled(true);
  Log::Warning("watch out");
  Log::Info("hello");
  Log::Error("broken");
  Log::Exception("thrown");
  // Joined at once, so the line is logged before the list is checked. It is absent there because
  // it comes from another thread.
  std::thread([] { Log::Warning("from the job thread"); }).join();
  init().SetEnabled(false);
  Log::Warning("while disabled");
  init().SetEnabled(true);
  Log::Warning("again");
  // Five of the eight lines arrive, in the order they were logged. An Info line carries the label
  // "Log"; the other labels match their methods.
  EXPECT_EQ(fb().CrashLines(),
            (std::vector<std::string>{"Warning watch out", "Log hello", "Error broken", "Exception thrown", "Warning again"}));
}

TEST_F(FirebaseInitTest, ForwardingNeverForwardsWhatItLogsItself) {
  fb().SetCrashCollectionEnabled(true);
  int kept = 0;
  // The callback logs while a line is being forwarded. Were that warning forwarded too, it would
  // call back here again without end; instead kept stays at 1.
  fb().onCrashLine = [&](const std::string&) {
    ++kept;
    Log::Warning("the crash log is slow");
  };
  Log::Warning("first");
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(fb().CrashLines(), (std::vector<std::string>{"Warning first"}));
}

}  // namespace quor::testing::firebaseinit
