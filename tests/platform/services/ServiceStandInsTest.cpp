#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/app/DateTime.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/Firebase.h"
#include "platform/services/FirebaseService.h"
#include "platform/services/NotificationService.h"
#include "platform/services/Services.h"
#include "platform/services/Task.h"
#include "platform/storage/Files.h"
#include "support/EngineTest.h"

namespace quor::testing::standins {

// The clock stands where a test puts it until the test ends.
struct ClockAt {
  explicit ClockAt(DateTime utc) { DateTime::SetClockForTesting(utc); }
  // Clears the override even when an ASSERT leaves the test early, so a fixed time does not leak
  // into the next test.
  ~ClockAt() { DateTime::SetClockForTesting(std::nullopt); }
  void Set(DateTime utc) { DateTime::SetClockForTesting(utc); }
};

class ServiceStandInsTest : public EngineTest {
 protected:
  // Puts a settings or data file where the services look for it, creating the folder first. A
  // failed ASSERT here returns from Write alone; the calling test goes on.
  void Write(const std::string& file, const std::string& text) {
    Files::CreateDirectories(Services::Folder());
    ASSERT_TRUE(Files::WriteAtomic(Services::PathOf(file), text));
  }
  // Asks for the hub on each call, so that after Restart a test gets the current one and not a
  // reference from the earlier run.
  Services& hub() { return Services::Get(); }
};

TEST_F(ServiceStandInsTest, DeliveriesRunOnTheMainThreadAfterTheirFramesInOrder) {
  std::vector<std::string> ran;
  // Queued out of order on purpose. Delays of 0 and 1 both come due in the first frame, and 2 in
  // the second; equal delays keep the order they were queued in, so b2 runs before d2.
  hub().Deliver(2, [&] { ran.push_back("b2"); });
  hub().Deliver(0, [&] { ran.push_back("a0"); });
  hub().Deliver(1, [&] { ran.push_back("c1"); });
  hub().Deliver(2, [&] { ran.push_back("d2"); });
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a0", "c1"}));
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a0", "c1", "b2", "d2"}));
}

TEST_F(ServiceStandInsTest, ATaskRunsItsContinuationsOnceWhenItEnds) {
  Task<int> task;
  int seen = 0, runs = 0;
  task.ContinueWithOnMainThread([&](const Task<int>& t) {
    ++runs;
    seen = t.Result();
  });
  EXPECT_FALSE(task.IsCompleted());
  // The continuation runs inside this call: runs is checked below without a frame in between.
  task.SetResult(7);
  task.SetFaulted();  // too late: a task ends once
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen, 7);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  // A continuation added after the end runs at the next drain.
  task.ContinueWithOnMainThread([&](const Task<int>&) { ++runs; });
  EXPECT_EQ(runs, 1);
  Frames(1);
  EXPECT_EQ(runs, 2);
}

// Shows that one text is read separately as a flag, a whole number and a fraction, and that a
// failed reading gives false or 0 rather than an error.
TEST_F(ServiceStandInsTest, RemoteValuesConvertByTheServicesRules) {
  using firebase::remote_config::ConfigValue;
  using firebase::remote_config::ValueSource;
  struct Case {
    const char* text;
    bool b;
    int64_t l;
    double d;
  };
  // A number must fill the whole text apart from outer blanks: " 90 " is 90 but "12abc" is 0.
  // Whole numbers take no point or exponent, so "1e3" is 0 as an integer and 1000 as a double.
  // Twenty nines overflow 64 bits and give 0, while the largest 64-bit value still fits. For flags
  // the case of letters does not matter, and "90" is not true although it is not zero.
  const Case cases[] = {
      {"", false, 0, 0.0},
      {"90", false, 90, 90.0},
      {" 90 ", false, 90, 90.0},
      {"-15", false, -15, -15.0},
      {"1", true, 1, 1.0},
      {"true", true, 0, 0.0},
      {"TRUE", true, 0, 0.0},
      {"Yes", true, 0, 0.0},
      {"on", true, 0, 0.0},
      {"t", true, 0, 0.0},
      {"false", false, 0, 0.0},
      {"2.5", false, 0, 2.5},
      {"1e3", false, 0, 1000.0},
      {"abc", false, 0, 0.0},
      {"12abc", false, 0, 0.0},
      {"99999999999999999999", false, 0, 1e20},
      {"9223372036854775807", false, INT64_MAX, 9223372036854775807.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ConfigValue v(c.text, ValueSource::RemoteValue);
    EXPECT_EQ(v.BooleanValue(), c.b);
    EXPECT_EQ(v.LongValue(), c.l);
    EXPECT_DOUBLE_EQ(v.DoubleValue(), c.d);
    // The text itself comes back unchanged, blanks included.
    EXPECT_EQ(v.StringValue(), c.text);
  }
  EXPECT_EQ(firebase::remote_config::TextOf(int64_t{240}), "240");
  EXPECT_EQ(firebase::remote_config::TextOf(true), "true");
  EXPECT_EQ(firebase::remote_config::TextOf(0.25), "0.25");
}

TEST_F(ServiceStandInsTest, KnobsComeFromTheSettingsFileAndABrokenOneFallsBackToDefaults) {
  // Written before the service is first asked for in this test, so that its settings can come from
  // the file. The values also show that names match whatever their case: "throttled" selects
  // Throttled.
  Write("firebase.json", R"({"dependencyStatus": "UnavailableUpdaterequired", "fetchOutcome": "throttled",
                            "delayFrames": 3, "fetchTask": "never", "throttleMinutes": "soon"})");
  Write("consent.json", "{not json");
  const auto& s = hub().Firebase().settings;
  EXPECT_EQ(s.dependencyStatus, firebase::DependencyStatus::UnavailableUpdaterequired);
  EXPECT_EQ(s.fetchOutcome, FirebaseService::FetchOutcome::Throttled);
  EXPECT_EQ(s.fetchTask, FirebaseService::TaskEnd::Never);
  EXPECT_EQ(s.delayFrames, 3);
  EXPECT_EQ(s.throttleMinutes, 60.0) << "a knob of the wrong type keeps its default";
  EXPECT_TRUE(log.Contains("\"throttleMinutes\" has the wrong type"));
  // Unreadable settings give an empty object, so callers can look up keys without a special case,
  // and the log names the file.
  EXPECT_EQ(Services::ReadSettings("consent"), nlohmann::json::object());
  EXPECT_TRUE(log.Contains("consent.json are not a JSON object"));
}

TEST_F(ServiceStandInsTest, AFetchWithinTheCacheExpiryIsAnsweredFromTheCacheAcrossRuns) {
  ClockAt clock(*DateTime::FromParts(2026, 5, 1, 8, 0, 0, DateTime::Kind::Utc));
  Write("remote-config.json", R"({"try_character_frequency": 90, "greeting": "hi"})");
  auto& fb = hub().Firebase();
  // Nothing has been fetched yet, so the 12-hour expiry has no cached answer to accept and the
  // count of cached fetches stays 0.
  fb.Fetch(TimeSpan::FromHours(12));
  EXPECT_EQ(fb.calls.Count("FetchFromCache"), 0);
  EXPECT_EQ(fb.Info().LastFetchStatus, firebase::remote_config::LastFetchStatus::Success);
  fb.Activate();
  EXPECT_EQ(fb.GetValue("try_character_frequency").StringValue(), "90");
  EXPECT_EQ(fb.GetValue("greeting").StringValue(), "hi");

  // The service now serves something else, but the next run within 12 hours reads the cache.
  Write("remote-config.json", R"({"try_character_frequency": 30})");
  Restart();
  // 19:00 is 11 hours after the fetch at 8:00, one hour inside the 12-hour expiry.
  clock.Set(*DateTime::FromParts(2026, 5, 1, 19, 0, 0, DateTime::Kind::Utc));
  auto& again = hub().Firebase();
  EXPECT_EQ(again.GetValue("try_character_frequency").StringValue(), "90") << "activated values are kept across runs";
  again.Fetch(TimeSpan::FromHours(12));
  EXPECT_EQ(again.calls.Count("FetchFromCache"), 1);
  // Activating the cached answer leaves 90 in place, although the file already says 30.
  again.Activate();
  EXPECT_EQ(again.GetValue("try_character_frequency").StringValue(), "90");

  // Past the expiry, or with none, the service is asked.
  again.Fetch(TimeSpan{});
  again.Activate();
  EXPECT_EQ(again.GetValue("try_character_frequency").StringValue(), "30");
  EXPECT_EQ(again.GetValue("greeting").StringValue(), "");
}

TEST_F(ServiceStandInsTest, CrashLogLinesAreKeptOnlyWhileCollectionIsOn) {
  auto& fb = hub().Firebase();
  EXPECT_FALSE(fb.CrashCollectionEnabled()) << "off until the player allows it";
  // A line logged while collection is off is dropped, not held back: it does not appear once
  // collection is switched on.
  firebase::crash_reporting::Log("before");
  firebase::crash_reporting::SetCollectionEnabled(true);
  firebase::crash_reporting::Log("while on");
  firebase::crash_reporting::SetCollectionEnabled(false);
  firebase::crash_reporting::Log("after");
  EXPECT_EQ(fb.CrashLines(), (std::vector<std::string>{"while on"}));
  EXPECT_EQ(Files::ReadText(Services::PathOf("crash-log.txt")).value_or(""), "while on\n");
}

TEST_F(ServiceStandInsTest, AnalyticsEventsGoToMemoryAndToJsonLines) {
  AnalyticsService::Parameters params{{"platform", std::string("platform7")}, {"tries", 2}};
  EXPECT_EQ(analytics::CustomEvent("land", &params), AnalyticsService::Result::Ok);
  EXPECT_EQ(analytics::CustomEvent("ticket.arrive"), AnalyticsService::Result::Ok);
  // From here an event is refused with its own result and leaves no trace: two events are in
  // memory below, not three.
  hub().Analytics().settings.disabled = true;
  EXPECT_EQ(analytics::CustomEvent("ticket.gotfunds"), AnalyticsService::Result::AnalyticsDisabled);

  const auto& events = hub().Analytics().Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "land");
  EXPECT_EQ(*events[0].parameters, params);
  // An event sent without parameters stores none at all, which differs from an empty set; in the
  // file the key is left out.
  EXPECT_FALSE(events[1].parameters.has_value());

  const std::string text = Files::ReadText(Services::PathOf("analytics.jsonl")).value_or("");
  const auto newline = text.find('\n');
  ASSERT_NE(newline, std::string::npos);
  const auto first = nlohmann::json::parse(text.substr(0, newline));
  EXPECT_EQ(first["name"], "land");
  EXPECT_EQ(first["parameters"], (nlohmann::json{{"platform", "platform7"}, {"tries", 2}}));
  // Parses the whole rest of the file as one value. The parser allows trailing blanks but throws
  // on a further line, so this also shows that the refused event was not written.
  const auto second = nlohmann::json::parse(text.substr(newline + 1));
  EXPECT_EQ(second["name"], "ticket.arrive");
  EXPECT_FALSE(second.contains("parameters"));
}

TEST_F(ServiceStandInsTest, NotificationIdsStayUniqueAcrossRunsAndDueOnesReachTheShade) {
  notifications::Channel channel;
  channel.Id = "c";
  notifications::RegisterNotificationChannel(channel);
  notifications::Notification n;
  n.Title = "T";
  n.ShouldAutoCancel = true;
  n.FireTime = *DateTime::FromParts(2026, 5, 1, 16, 0, 0, DateTime::Kind::Local);
  EXPECT_EQ(notifications::SendNotification(n, "c"), 1);
  n.FireTime = n.FireTime.AddDays(1);
  EXPECT_EQ(notifications::SendNotification(n, "c"), 2);
  // The id is used up even though nothing is scheduled, which is why the next one after the
  // restart is 4.
  EXPECT_EQ(notifications::SendNotification(n, "unregistered"), 3);
  EXPECT_EQ(hub().Notifications().Scheduled().size(), 2u) << "a channel nobody registered shows nothing";

  Restart();
  auto& service = hub().Notifications();
  ASSERT_EQ(service.Scheduled().size(), 2u) << "the scheduled list is kept in its file";
  notifications::CancelNotification(1);
  // The channel is registered again in the new run before anything is sent to it.
  notifications::RegisterNotificationChannel(channel);
  EXPECT_EQ(notifications::SendNotification(n, "c"), 4) << "no id is handed out twice";

  // 16:00 on 2 May, the fire time shared by the two notifications left, 2 and 4; number 1 was
  // cancelled. The bound is inclusive: one second earlier none is due, at the exact time both are.
  const DateTime dayAfter = DateTime(n.FireTime.Ticks(), DateTime::Kind::Local);
  EXPECT_EQ(service.DueAt(dayAfter - TimeSpan::FromSeconds(1)).size(), 0u);
  EXPECT_EQ(service.DueAt(dayAfter).size(), 2u);
  service.FireDueAt(dayAfter);
  EXPECT_EQ(service.Shown().size(), 2u);
  // ShouldAutoCancel was set on the notification, so the tap removes number 2 and leaves number 4
  // shown.
  service.Tap(2);
  EXPECT_EQ(service.Shown().size(), 1u) << "a tapped notification that cancels itself leaves the shade";
  notifications::CancelAllNotifications();
  EXPECT_TRUE(service.Shown().empty());
  EXPECT_TRUE(service.Scheduled().empty());
}

}  // namespace quor::testing::standins
