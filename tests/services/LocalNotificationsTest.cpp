/*
 * Checks when the supply box notifications fire, what they contain and how their ids are kept in
 * the save. ReScheduleAll cancels the ids listed in the save, schedules the box's landing and
 * three reminders, and stores the new ids as a comma-separated list. The tests read the outcome
 * from the simulated device, which records the scheduled items and its calls. Time zone and clock
 * are global to the process, so a ZoneAndClock sets them for a test and puts them back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/SaveGame.h"
#include "platform/services/NotificationService.h"
#include "platform/services/Services.h"
#include "services/LocalNotifications.h"
#include "support/EngineTest.h"

namespace quor::testing::notifications {

// The local time zone and the clock, as a test sets them, until it ends.
class ZoneAndClock {
 public:
  // The old TZ is copied into a string first, because setenv may overwrite the memory getenv
  // points to. An unset variable is remembered as empty, so that the destructor removes it again.
  // tzset makes the C library take up the change.
  explicit ZoneAndClock(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneAndClock() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    DateTime::SetClockForTesting(std::nullopt);
  }
  // The clock shows this local time.
  void SetLocalNow(DateTime local) { DateTime::SetClockForTesting(local.ToUniversalTime()); }

 private:
  std::optional<std::string> old_;
};

// Both helpers dereference the result at once, so they take only dates and hours that exist.
DateTime Local(int year, int month, int day, int hour) { return *DateTime::FromParts(year, month, day, hour, 0, 0, DateTime::Kind::Local); }
DateTime Utc(int year, int month, int day, int hour) { return *DateTime::FromParts(year, month, day, hour, 0, 0, DateTime::Kind::Utc); }

class LocalNotificationsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Load();
  }
  // Separate from SetUp because a Restart leaves the component to be loaded again before it can be
  // used.
  void Load() {
    Scene("Notify", R"({"objects": [{"name": "Notifications", "components": [{"type": "LocalNotifications"}]}]})");
    SceneManager::Get().LoadNow("Notify");
  }
  NotificationService& device() { return Services::Get().Notifications(); }
  LocalNotifications& notifications() { return LocalNotifications::Instance(); }
};

// Europe's summer time starts on the last Sunday of March and ends on the last of October.
constexpr const char* Europe = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST_F(LocalNotificationsTest, TheBoxAndItsRemindersFireAtTheSameLocalHourAcrossSummerTime) {
  struct Case {
    const char* what;
    const char* zone;
    DateTime now, box;
    std::vector<DateTime> local, utc;
  };
  // Reminders follow 1, 5 and 14 days after the box, by the calendar and not by hours. Before
  // summer time 16:00 is 15:00 UTC; from March 29 it is 14:00 UTC. Adding 24 hours to the first
  // time would give 17:00 local instead. A box that landed at 16:00 schedules nothing when it is
  // already 17:00.
  const Case cases[] = {
      {"a plain day", "UTC0", Local(2026, 5, 4, 10), Local(2026, 5, 4, 16),
       {Local(2026, 5, 4, 16), Local(2026, 5, 5, 16), Local(2026, 5, 9, 16), Local(2026, 5, 18, 16)},
       {Utc(2026, 5, 4, 16), Utc(2026, 5, 5, 16), Utc(2026, 5, 9, 16), Utc(2026, 5, 18, 16)}},
      {"summer time begins the next night", Europe, Local(2026, 3, 28, 10), Local(2026, 3, 28, 16),
       {Local(2026, 3, 28, 16), Local(2026, 3, 29, 16), Local(2026, 4, 2, 16), Local(2026, 4, 11, 16)},
       {Utc(2026, 3, 28, 15), Utc(2026, 3, 29, 14), Utc(2026, 4, 2, 14), Utc(2026, 4, 11, 14)}},
      {"summer time ends the next night", Europe, Local(2026, 10, 24, 10), Local(2026, 10, 24, 16),
       {Local(2026, 10, 24, 16), Local(2026, 10, 25, 16), Local(2026, 10, 29, 16), Local(2026, 11, 7, 16)},
       {Utc(2026, 10, 24, 14), Utc(2026, 10, 25, 15), Utc(2026, 10, 29, 15), Utc(2026, 11, 7, 15)}},
      {"the box is ready already", Europe, Local(2026, 5, 4, 17), Local(2026, 5, 4, 16), {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // Declared inside the loop so that zone and clock are restored before the next case tears down
    // and sets up again.
    ZoneAndClock zone(c.zone);
    zone.SetLocalNow(c.now);
    SaveGame::Instance().SetSupplyBoxLandingTime(c.box);
    SaveGame::Instance().SetAndroidNotifications("");
    notifications().ReScheduleAll();

    const auto& scheduled = device().Scheduled();
    // This stops the test on a different count, since the loop below indexes the expected lists by
    // the scheduled items.
    ASSERT_EQ(scheduled.size(), c.local.size());
    std::string ids;
    for (size_t i = 0; i < scheduled.size(); ++i) {
      const auto& item = scheduled[i];
      EXPECT_EQ(item.notification.FireTime, c.local[i]) << i;
      EXPECT_EQ(item.fireUtc, c.utc[i]) << i;
      EXPECT_EQ(item.channel, "game_channel");
      EXPECT_EQ(item.notification.Title, "Supplies have landed!");
      EXPECT_EQ(item.notification.Text, "A supply box is waiting for you on the platform.");
      EXPECT_EQ(item.notification.SmallIcon, "ic_stat_default");
      EXPECT_EQ(item.notification.LargeIcon, "ic_large_supply");
      EXPECT_TRUE(item.notification.ShouldAutoCancel);
      ids += std::to_string(item.id) + ",";
    }
    // The restart proves that the ids were written to storage and not just held in memory.
    Restart();
    EXPECT_EQ(SaveGame::Instance().AndroidNotifications(), ids) << "the ids are saved, each followed by a comma";
    if (!c.utc.empty()) {
      // One second before the first reminder only the box itself is due; at its time both are.
      EXPECT_EQ(device().DueAt(c.utc[1] - TimeSpan::FromSeconds(1)).size(), 1u);
      EXPECT_EQ(device().DueAt(c.utc[1]).size(), 2u) << "the first reminder is due at its local hour";
    }
  }
}

TEST_F(LocalNotificationsTest, TheGamesChannelIsRegisteredBeforeEverySend) {
  ZoneAndClock zone("UTC0");
  zone.SetLocalNow(Local(2026, 5, 4, 10));
  notifications().ScheduleNotification({Local(2026, 5, 4, 12), "T", "M", LocalNotifications::NotificationType::Default},
                                       Local(2026, 5, 4, 12));
  // The order matters: on Android 8 and later a notification needs an existing channel to be
  // shown.
  EXPECT_EQ(device().calls.Names(), (std::vector<std::string>{"RegisterChannel", "Send"}));
  const auto& channel = device().Channels().at("game_channel");
  EXPECT_EQ(channel.Name, "Game");
  EXPECT_EQ(channel.Description, "Game notifications");
  EXPECT_EQ(static_cast<int>(channel.Importance), 4);
  EXPECT_FALSE(channel.CanBypassDnd);
  EXPECT_FALSE(channel.CanShowBadge);
  EXPECT_FALSE(channel.EnableLights);
  EXPECT_FALSE(channel.EnableVibration);
  EXPECT_TRUE(channel.VibrationPattern.empty());
  EXPECT_EQ(static_cast<int>(channel.LockScreenVisibility), 0);
  EXPECT_EQ(device().Scheduled().at(0).notification.LargeIcon, "ic_large_default");
}

TEST_F(LocalNotificationsTest, EveryRescheduleCancelsWhatTheSaveNamesAndIdsStayUniqueAcrossRuns) {
  ZoneAndClock zone(Europe);
  zone.SetLocalNow(Local(2026, 5, 4, 10));
  SaveGame::Instance().SetSupplyBoxLandingTime(Local(2026, 5, 4, 16));
  notifications().ReScheduleAll();
  // The first call uses ids 1 to 4. The second cancels those and sends 5 to 8, so four stay
  // scheduled.
  notifications().ReScheduleAll();
  EXPECT_EQ(device().Scheduled().size(), 4u) << "no pile-up";
  EXPECT_EQ(SaveGame::Instance().AndroidNotifications(), "5,6,7,8,");
  const auto& calls = device().calls.Calls();
  const auto firstCancel = std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.name == "Cancel"; });
  ASSERT_NE(firstCancel, calls.end());
  EXPECT_EQ(firstCancel->args, "1");
  // All four new sends come after the first cancel, so old notifications are removed before new
  // ones are added.
  EXPECT_EQ(std::count_if(firstCancel, calls.end(), [](auto& c) { return c.name == "Send"; }), 4);

  Restart();
  Load();
  notifications().ReScheduleAll();
  EXPECT_EQ(device().calls.Count("Cancel"), 4) << "the previous run's ids come from the save";
  // Numbering goes on from 8 after the restart, so a new id cannot match one from an earlier run.
  EXPECT_EQ(SaveGame::Instance().AndroidNotifications(), "9,10,11,12,");
  ASSERT_EQ(device().Scheduled().size(), 4u);
  EXPECT_EQ(device().Scheduled().front().id, 9);

  // An id that is not a number is skipped; the cancel-all still clears everything.
  SaveGame::Instance().SetAndroidNotifications("x,10,,99999999999,");
  notifications().CancelAllNotifications();
  // Only 10 is cancelled by id, the fifth after the four above. The "x" and the empty entry are no
  // numbers, and 99999999999 is beyond a 32-bit int, whose largest value is 2147483647.
  EXPECT_EQ(device().calls.Count("Cancel"), 5);
  EXPECT_EQ(device().calls.Calls().back().name, "CancelAll");
  EXPECT_TRUE(device().Scheduled().empty());
  EXPECT_EQ(SaveGame::Instance().AndroidNotifications(), "");
}

}  // namespace quor::testing::notifications
