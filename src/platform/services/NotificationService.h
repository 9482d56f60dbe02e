#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/app/DateTime.h"
#include "platform/services/Services.h"

namespace quor {

namespace notifications {

enum class Importance { None = 0, Low = 2, Default = 3, High = 4 };
enum class LockScreenVisibility { Secret = -1, Private = 0, Public = 1 };

struct Channel {
  std::string Id;
  std::string Name;
  std::string Description;
  notifications::Importance Importance = Importance::Default;
  bool CanBypassDnd = false;
  bool CanShowBadge = true;
  bool EnableLights = false;
  bool EnableVibration = false;
  std::vector<int64_t> VibrationPattern;
  notifications::LockScreenVisibility LockScreenVisibility = LockScreenVisibility::Private;
};

struct Notification {
  std::string Title;
  std::string Text;
  std::string SmallIcon;
  std::string LargeIcon;
  // Local wall-clock time.
  DateTime FireTime;
  bool ShouldAutoCancel = false;
};

void RegisterNotificationChannel(const Channel& channel);
// Schedules a notification on a registered channel; the id it is known by.
int32_t SendNotification(const Notification& notification, const std::string& channelId);
void CancelNotification(int32_t id);
// Every notification of the application, scheduled or shown.
void CancelAllNotifications();

}  // namespace notifications

// The stand-in for the device's local notifications: the channels, the scheduled list and
// the shade, kept in "services/notifications.json" with the next id, so ids stay unique
// across runs.
class NotificationService {
 public:
  struct Item {
    int32_t id = 0;
    std::string channel;
    notifications::Notification notification;
    // The instant it fires, fixed when it was sent.
    DateTime fireUtc;
  };

  NotificationService();

  CallJournal calls;

  void RegisterChannel(const notifications::Channel& channel);
  int32_t Send(const notifications::Notification& notification, const std::string& channelId);
  void Cancel(int32_t id);
  void CancelAll();

  const std::map<std::string, notifications::Channel>& Channels() const { return channels_; }
  const std::vector<Item>& Scheduled() const { return scheduled_; }
  const std::vector<Item>& Shown() const { return shown_; }
  // The scheduled notifications that have fired by the instant t.
  std::vector<Item> DueAt(DateTime t) const;
  // Moves what is due by t to the shade.
  void FireDueAt(DateTime t);
  // The player taps a shown notification: it opens the game and goes if it cancels itself.
  void Tap(int32_t id);

 private:
  void Load();
  void Save() const;

  int32_t nextId_ = 1;
  std::map<std::string, notifications::Channel> channels_;
  std::vector<Item> scheduled_;
  std::vector<Item> shown_;
};

}  // namespace quor
