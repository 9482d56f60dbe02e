#pragma once

#include <cstdint>
#include <string>

#include "core/SingletonComponent.h"
#include "platform/app/DateTime.h"

// Keeps the device's scheduled notifications in step with the save: every reschedule
// cancels what the game scheduled before (by the ids kept in the save) and schedules the
// supply-box notification with its reminders anew.
class LocalNotifications : public SingletonComponent<LocalNotifications> {
 public:
  enum class NotificationType { Default = 0, SupplyBox = 1 };

  struct NotificationConfig {
    // Local wall-clock time it fires.
    quor::DateTime Time;
    std::string Title;
    std::string Message;
    NotificationType Type = NotificationType::Default;
  };

  static constexpr const char* ChannelId = "game_channel";

  void ReScheduleAll();
  // The notification and, with reminders, one more for each of GameVars::Reminders after it,
  // at the same local hour.
  void Schedule(const NotificationConfig& config, bool reminders);
  // Sends one notification firing at time; the id the device gives it, kept in the save.
  int32_t ScheduleNotification(const NotificationConfig& config, quor::DateTime time);
  void CancelAllNotifications();
  // Text that is not an id is ignored.
  void CancelNotification(const std::string& id);
};
