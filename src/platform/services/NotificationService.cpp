/*
 * Keeps two lists of notifications, scheduled and shown, and rewrites both with the next id to a
 * JSON state file after each change to them. The constructor loads that file; Send adds to the
 * scheduled list, FireDueAt moves due items to the shown list, and Cancel, CancelAll and Tap take
 * items off. Channels live in memory only, so a run has to register a channel before sending on
 * it, even if an earlier run did so. The free functions at the end reach the service through the
 * hub and do nothing when there is no hub.
 */
#include "platform/services/NotificationService.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/app/Log.h"
#include "platform/storage/Files.h"

namespace quor {
namespace {

constexpr const char* StateFile = "notifications.json";

// The keys here must match those ItemFrom reads. Both times are written because ItemFrom turns
// down an item when either one does not parse.
nlohmann::json ToJson(const NotificationService::Item& item) {
  const auto& n = item.notification;
  return {{"id", item.id},
          {"channel", item.channel},
          {"title", n.Title},
          {"text", n.Text},
          {"smallIcon", n.SmallIcon},
          {"largeIcon", n.LargeIcon},
          {"fireTime", n.FireTime.ToInvariantString()},
          {"fireUtc", item.fireUtc.ToInvariantString()},
          {"autoCancel", n.ShouldAutoCancel}};
}

std::optional<NotificationService::Item> ItemFrom(const nlohmann::json& j) {
  if (!j.is_object()) return std::nullopt;
  NotificationService::Item item;
  item.id = Services::Knob(j, "id", 0);
  item.channel = Services::Knob<std::string>(j, "channel", "");
  auto& n = item.notification;
  n.Title = Services::Knob<std::string>(j, "title", "");
  n.Text = Services::Knob<std::string>(j, "text", "");
  n.SmallIcon = Services::Knob<std::string>(j, "smallIcon", "");
  n.LargeIcon = Services::Knob<std::string>(j, "largeIcon", "");
  n.ShouldAutoCancel = Services::Knob(j, "autoCancel", false);
  const auto local = DateTime::ParseInvariant(Services::Knob<std::string>(j, "fireTime", ""), DateTime::Kind::Local);
  const auto utc = DateTime::ParseInvariant(Services::Knob<std::string>(j, "fireUtc", ""), DateTime::Kind::Utc);
  // Ids start at 1, so zero or less cannot come from Send. Texts and icons may be empty, but an
  // item without both times could not be scheduled.
  if (item.id <= 0 || !local || !utc) return std::nullopt;
  n.FireTime = *local;
  item.fireUtc = *utc;
  return item;
}

NotificationService* Service() {
  Services* hub = Services::Find();
  return hub ? &hub->Notifications() : nullptr;
}

}  // namespace

NotificationService::NotificationService() { Load(); }

void NotificationService::RegisterChannel(const notifications::Channel& channel) {
  calls.Record("RegisterChannel", channel.Id);
  channels_[channel.Id] = channel;
}

int32_t NotificationService::Send(const notifications::Notification& notification, const std::string& channelId) {
  // The id is used up even if the channel turns out to be unregistered. The caller then holds an
  // id that is on neither list, and cancelling it removes nothing.
  const int32_t id = nextId_++;
  calls.Record("Send", std::to_string(id) + " " + channelId + " " + notification.FireTime.ToInvariantString());
  if (channels_.count(channelId) == 0) {
    // As on the device: a notification on a channel nobody registered is never shown.
    Log::Error("Notification " + std::to_string(id) + " names the unregistered channel " + channelId + "; dropped");
  } else {
    // Only the ticks are taken, so the time counts as local whatever kind it carries. With a local
    // zone two hours ahead of UTC, 09:00 is stored as 07:00 UTC.
    const DateTime local(notification.FireTime.Ticks(), DateTime::Kind::Local);
    scheduled_.push_back({id, channelId, notification, local.ToUniversalTime()});
  }
  // Saved for a dropped notification too, because nextId_ has moved on and the next run must not
  // hand out the same id.
  Save();
  return id;
}

void NotificationService::Cancel(int32_t id) {
  calls.Record("Cancel", std::to_string(id));
  auto same = [id](const Item& i) { return i.id == id; };
  std::erase_if(scheduled_, same);
  std::erase_if(shown_, same);
  Save();
}

// nextId_ is left alone, so ids of cancelled notifications are not used again.
void NotificationService::CancelAll() {
  calls.Record("CancelAll");
  scheduled_.clear();
  shown_.clear();
  Save();
}

std::vector<NotificationService::Item> NotificationService::DueAt(DateTime t) const {
  // A time not marked as UTC is read as local wall-clock time, as in Send, so both sides of the
  // comparison below are UTC.
  const DateTime instant = t.GetKind() == DateTime::Kind::Utc ? t : DateTime(t.Ticks(), DateTime::Kind::Local).ToUniversalTime();
  std::vector<Item> due;
  for (auto& item : scheduled_) {
    if (item.fireUtc <= instant) due.push_back(item);
  }
  return due;
}

void NotificationService::FireDueAt(DateTime t) {
  // DueAt returns copies, which is what lets the loop erase from scheduled_ while it runs. Items
  // reach the shown list in their scheduled order, not sorted by fire time.
  for (auto& item : DueAt(t)) {
    std::erase_if(scheduled_, [&](const Item& i) { return i.id == item.id; });
    shown_.push_back(item);
  }
  Save();
}

void NotificationService::Tap(int32_t id) {
  calls.Record("Tap", std::to_string(id));
  // Without ShouldAutoCancel the item stays shown after the tap. The scheduled list is not
  // touched.
  std::erase_if(shown_, [id](const Item& i) { return i.id == id && i.notification.ShouldAutoCancel; });
  Save();
}

void NotificationService::Load() {
  const auto text = Files::ReadText(Services::PathOf(StateFile));
  if (!text) return;
  // The false argument makes the parser return a discarded value instead of throwing, which the
  // next check catches.
  const nlohmann::json state = nlohmann::json::parse(*text, nullptr, false);
  if (state.is_discarded() || !state.is_object()) {
    Log::Error("The notifications stand-in's state is not a JSON object; starting with none scheduled");
    return;
  }
  // Only a lower bound: with a stored nextId of 3 and an item with id 7, the loop below raises it
  // to 8.
  nextId_ = std::max(1, Services::Knob(state, "nextId", 1));
  for (const char* list : {"scheduled", "shown"}) {
    auto& into = std::string(list) == "scheduled" ? scheduled_ : shown_;
    for (auto& j : state.value(list, nlohmann::json::array())) {
      // An item that cannot be read is skipped, and so disappears from the file at the next Save.
      if (auto item = ItemFrom(j)) {
        into.push_back(*item);
        // Whatever the file says, no id is handed out twice.
        nextId_ = std::max(nextId_, item->id + 1);
      }
    }
  }
}

void NotificationService::Save() const {
  nlohmann::json scheduled = nlohmann::json::array(), shown = nlohmann::json::array();
  for (auto& item : scheduled_) scheduled.push_back(ToJson(item));
  for (auto& item : shown_) shown.push_back(ToJson(item));
  Services::WriteState(StateFile, {{"nextId", nextId_}, {"scheduled", scheduled}, {"shown", shown}});
}

namespace notifications {

void RegisterNotificationChannel(const Channel& channel) {
  if (NotificationService* s = Service()) s->RegisterChannel(channel);
}

int32_t SendNotification(const Notification& notification, const std::string& channelId) {
  NotificationService* s = Service();
  // 0 cannot be mistaken for a real id, since Send starts at 1.
  return s ? s->Send(notification, channelId) : 0;
}

void CancelNotification(int32_t id) {
  if (NotificationService* s = Service()) s->Cancel(id);
}

void CancelAllNotifications() {
  if (NotificationService* s = Service()) s->CancelAll();
}

}  // namespace notifications

}  // namespace quor
