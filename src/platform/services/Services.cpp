#include "platform/services/Services.h"

#include <algorithm>

#include "platform/app/Errors.h"
#include "platform/app/Log.h"
#include "platform/app/MainThread.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/ConsentPlatform.h"
#include "platform/services/FacebookService.h"
#include "platform/services/FirebaseService.h"
#include "platform/services/NotificationService.h"
#include "platform/services/PlayGamesService.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/Files.h"

namespace quor {

QUOR_ENGINE_MODULE(Services, 5, [](const EngineConfig&) { return std::make_unique<Services>(); });

Services::Services() = default;

// The stand-ins go before the queue they may still post to.
Services::~Services() {
  kept_.clear();
  playGames_.reset();
  facebook_.reset();
  notifications_.reset();
  analytics_.reset();
  consent_.reset();
  firebase_.reset();
  android_.reset();
}

Services* Services::Find() { return Engine::Exists() ? Engine::Current().Module<Services>() : nullptr; }

Services& Services::Get() {
  if (Services* s = Find()) return *s;
  throw InvalidOperationError("The services need a running engine");
}

// The bridge is stored before the consent platform installs itself on it, so asking for the bridge
// again during that step returns this one instead of making a second.
AndroidBridge& Services::Android() {
  if (!android_) {
    android_ = std::make_unique<AndroidBridge>();
    Consent().Install(*android_);
  }
  return *android_;
}

ConsentPlatform& Services::Consent() {
  if (!consent_) consent_ = std::make_unique<ConsentPlatform>(*this);
  return *consent_;
}

FirebaseService& Services::Firebase() {
  if (!firebase_) firebase_ = std::make_unique<FirebaseService>(*this);
  return *firebase_;
}

AnalyticsService& Services::Analytics() {
  if (!analytics_) analytics_ = std::make_unique<AnalyticsService>();
  return *analytics_;
}

NotificationService& Services::Notifications() {
  if (!notifications_) notifications_ = std::make_unique<NotificationService>();
  return *notifications_;
}

PlayGamesService& Services::PlayGames() {
  if (!playGames_) playGames_ = std::make_unique<PlayGamesService>(*this);
  return *playGames_;
}

FacebookService& Services::Facebook() {
  if (!facebook_) facebook_ = std::make_unique<FacebookService>(*this);
  return *facebook_;
}

// Work for a later frame gets an absolute due frame: asked at frame 10 with frames 2, it is due at
// 12, so it stays through the start of 11 and is posted at the start of 12.
void Services::Deliver(int frames, std::function<void()> work) {
  if (frames <= 0) {
    MainThread::Post(std::move(work));
    return;
  }
  pending_.push_back({frame_ + frames, std::move(work)});
}

void Services::BeginFrame() {
  ++frame_;
  // Due work goes to the queue that is drained right after this, in the order it was asked.
  std::vector<Pending> due;
  // What is still waiting moves to the front and what is due to the back, both keeping their
  // order; the erase below then cuts off the emptied tail.
  auto split = std::stable_partition(pending_.begin(), pending_.end(), [this](const Pending& p) { return p.due > frame_; });
  std::move(split, pending_.end(), std::back_inserter(due));
  pending_.erase(split, pending_.end());
  for (auto& p : due) MainThread::Post(std::move(p.work));
}

std::string Services::Folder() { return Paths::PersistentData() + "/services"; }

std::string Services::PathOf(const std::string& file) { return Folder() + "/" + file; }

nlohmann::json Services::ReadSettings(const std::string& name) {
  const std::string path = PathOf(name + ".json");
  const auto text = Files::ReadText(path);
  if (!text) return nlohmann::json::object();
  // With exceptions turned off, bad JSON comes back as a discarded value. Valid JSON of another
  // kind, such as an array, is refused too, because Knob looks keys up in an object.
  nlohmann::json settings = nlohmann::json::parse(*text, nullptr, false);
  if (settings.is_discarded() || !settings.is_object()) {
    Log::Error("The service settings " + path + " are not a JSON object; using the defaults");
    return nlohmann::json::object();
  }
  return settings;
}

bool Services::WriteState(const std::string& file, const nlohmann::json& state) {
  const std::string path = PathOf(file);
  // A folder that cannot take the file is told now; the write itself goes behind the frame
  // (a stand-in answers later anyway, and reads wait for it).
  if (!Files::CreateDirectories(Folder()) || !Files::Writable(Folder())) {
    Log::Error("Cannot write the service state " + path + ": its folder cannot be written");
    return false;
  }
  // True means the write was queued, not that it is on disk. A second state for the same file
  // replaces one still waiting, so quick changes may reach the disk as one write.
  FileWriter::Write(path, state.dump(2) + "\n", 0644, "Cannot write the service state " + path);
  return true;
}

void Services::KnobTypeError(const char* key) {
  Log::Error(std::string("The service setting \"") + key + "\" has the wrong type; using its default");
}

void CallJournal::Record(std::string name, std::string args) {
  const Services* hub = Services::Find();
  // Without an engine there is no frame to stamp, so the call is recorded at frame 0.
  calls_.push_back({std::move(name), std::move(args), hub ? hub->Frame() : 0});
}

std::vector<std::string> CallJournal::Names() const {
  std::vector<std::string> names;
  for (auto& c : calls_) names.push_back(c.name);
  return names;
}

int CallJournal::Count(const std::string& name) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.name == name; }));
}

}  // namespace quor
