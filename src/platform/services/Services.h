#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"

namespace quor {

class AnalyticsService;
class AndroidBridge;
class ConsentPlatform;
class FacebookService;
class FirebaseService;
class NotificationService;
class PlayGamesService;

// The local stand-ins for the outside services, made with the engine and dropped with it.
// Each answers later, through the main-thread queue, keeps its state in files under
// "services" in the data folder, reads its knobs from "services/<name>.json" there and
// records every call it receives.
class Services : public EngineModule {
 public:
  Services();
  ~Services() override;

  // The running engine's stand-ins; null without an engine.
  static Services* Find();
  // The same, an error without an engine.
  static Services& Get();

  AndroidBridge& Android();
  ConsentPlatform& Consent();
  FirebaseService& Firebase();
  AnalyticsService& Analytics();
  NotificationService& Notifications();
  PlayGamesService& PlayGames();
  FacebookService& Facebook();

  // Runs work on the main thread, in the queue's drain of the frame `frames` frames from
  // now (0: the next drain). Work still waiting when the engine goes is dropped.
  void Deliver(int frames, std::function<void()> work);
  // The frames this hub has begun.
  int64_t Frame() const { return frame_; }

  void BeginFrame() override;

  // The game's wrapper of a service, made by make() on first use and kept for the run. A
  // make() that fails leaves nothing kept, so the next use tries again.
  template <class T, class Make>
  T& Keep(Make make) {
    auto& slot = kept_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<T>(make());
    return *static_cast<T*>(slot.get());
  }

  // The folder the stand-ins keep their files in.
  static std::string Folder();
  static std::string PathOf(const std::string& file);
  // A stand-in's knobs: the object in "services/<name>.json", or an empty object when the
  // file is missing or unreadable (logged).
  static nlohmann::json ReadSettings(const std::string& name);
  // Writes a stand-in's state file whole, behind the frame (see FileWriter); a failure is
  // logged on the main thread later. Always true.
  static bool WriteState(const std::string& file, const nlohmann::json& state);
  // One knob of a settings object: its value, or the fallback when it is missing or of
  // another type (logged).
  template <class T>
  static T Knob(const nlohmann::json& settings, const char* key, T fallback) {
    const auto it = settings.find(key);
    if (it == settings.end()) return fallback;
    try {
      return it->template get<T>();
    } catch (const nlohmann::json::exception&) {
      KnobTypeError(key);
      return fallback;
    }
  }

 private:
  struct Pending {
    int64_t due;
    std::function<void()> work;
  };
  static void KnobTypeError(const char* key);

  std::vector<Pending> pending_;
  int64_t frame_ = 0;
  std::unordered_map<std::type_index, std::shared_ptr<void>> kept_;

  std::unique_ptr<AndroidBridge> android_;
  std::unique_ptr<ConsentPlatform> consent_;
  std::unique_ptr<FirebaseService> firebase_;
  std::unique_ptr<AnalyticsService> analytics_;
  std::unique_ptr<NotificationService> notifications_;
  std::unique_ptr<PlayGamesService> playGames_;
  std::unique_ptr<FacebookService> facebook_;
};

// What a stand-in was asked, in order: the call's name, its arguments as text, the frame.
class CallJournal {
 public:
  struct Call {
    std::string name;
    std::string args;
    int64_t frame;
  };
  void Record(std::string name, std::string args = {});
  const std::vector<Call>& Calls() const { return calls_; }
  // The names of the calls, in order.
  std::vector<std::string> Names() const;
  int Count(const std::string& name) const;
  void Clear() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
};

}  // namespace quor
