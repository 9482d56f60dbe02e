/*
 * Schedules the supply-box notification and its reminders on the device and records their ids in
 * the save, so that a later run can cancel them. ReScheduleAll cancels first, then schedules
 * through Schedule and ScheduleNotification, and saves last. The ids form one text in which each
 * id is followed by a comma, such as "12,15,"; ScheduleNotification appends to it and
 * CancelAllNotifications takes it apart.
 */
#include "services/LocalNotifications.h"

#include <charconv>

#include "core/GameVars.h"
#include "core/SaveGame.h"
#include "interface/ScriptLocalization.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/NotificationService.h"

QUOR_COMPONENT(LocalNotifications);

namespace {

namespace n = quor::notifications;

n::Channel GameChannel() {
  n::Channel channel;
  channel.Id = LocalNotifications::ChannelId;
  channel.Name = "Game";
  channel.Description = "Game notifications";
  channel.Importance = n::Importance::High;
  channel.CanBypassDnd = false;
  channel.CanShowBadge = false;
  channel.EnableLights = false;
  channel.EnableVibration = false;
  channel.VibrationPattern = {};
  channel.LockScreenVisibility = n::LockScreenVisibility::Private;
  return channel;
}

}  // namespace

void LocalNotifications::ReScheduleAll() {
  CancelAllNotifications();
  SaveGame& save = SaveGame::Instance();
  const quor::DateTime boxTime = save.SupplyBoxLandingTime();
  // A box that has already landed, or lands right now, gets no notification; the old ones are
  // cancelled all the same.
  if (boxTime > quor::DateTime::Now()) {
    Schedule({boxTime, ScriptLocalization::SupplyBoxNotificationTitle(),
              ScriptLocalization::SupplyBoxNotificationMessage(), NotificationType::SupplyBox},
             true);
  }
  // Saving comes last so that the stored id list matches what was just cancelled and scheduled.
  save.Save();
}

void LocalNotifications::Schedule(const NotificationConfig& config, bool reminders) {
  ScheduleNotification(config, config.Time);
  if (!reminders) return;
  // The time is local wall-clock time, so whole days keep the hour across a change of
  // summer time.
  for (const quor::TimeSpan& r : GameVars::Reminders) ScheduleNotification(config, config.Time + r);
}

int32_t LocalNotifications::ScheduleNotification(const NotificationConfig& config, quor::DateTime time) {
  // The channel is registered before each send, as Android 8 and later do not show a notification
  // whose channel is unknown.
  n::RegisterNotificationChannel(GameChannel());
  n::Notification notification;
  notification.Title = config.Title;
  notification.Text = config.Message;
  notification.SmallIcon = "ic_stat_default";
  notification.LargeIcon = config.Type == NotificationType::SupplyBox ? "ic_large_supply" : "ic_large_default";
  notification.FireTime = time;
  notification.ShouldAutoCancel = true;
  const int32_t id = n::SendNotification(notification, ChannelId);
  SaveGame& save = SaveGame::Instance();
  save.SetAndroidNotifications(save.AndroidNotifications() + std::to_string(id) + ",");
  return id;
}

void LocalNotifications::CancelAllNotifications() {
  SaveGame& save = SaveGame::Instance();
  const std::string ids = save.AndroidNotifications();
  // Every piece before a ",": the last, after the final ",", is empty.
  size_t start = 0;
  for (size_t comma = ids.find(','); comma != std::string::npos; comma = ids.find(',', start)) {
    // For "12,15," the first piece starts at 0 and ends at comma 2, giving "12"; start becomes 3
    // and the next piece is "15". An empty list has no comma and skips the loop.
    CancelNotification(ids.substr(start, comma - start));
    start = comma + 1;
  }
  save.SetAndroidNotifications("");
  n::CancelAllNotifications();
}

void LocalNotifications::CancelNotification(const std::string& id) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
  // The whole text must be a number that fits in 32 bits: "12x" stops before its end and is
  // ignored, as is a value too large.
  if (error != std::errc() || end != id.data() + id.size() || id.empty()) return;
  n::CancelNotification(value);
}
