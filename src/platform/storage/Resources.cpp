#include "platform/storage/Resources.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/app/RunState.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/storage/Content.h"

namespace quor {
namespace {

struct Registered {
  Resources::Loader load;
  bool anyThread = false;
};

// How each kind of asset is read: registered once, before main.
std::unordered_map<std::type_index, Registered>& Loaders() {
  static std::unordered_map<std::type_index, Registered> loaders;
  return loaders;
}

using Key = std::pair<std::type_index, std::string>;

// A scene asks for the same few assets hundreds of times: hashed, not ordered by type names.
struct KeyHash {
  size_t operator()(const Key& key) const { return key.first.hash_code() * 31 + std::hash<std::string>()(key.second); }
};

// An asset asked for ahead: nothing when its loading failed or needed the main thread, so
// that the main thread loads it again and reports what is wrong as it always did.
struct Ahead {
  std::shared_ptr<void> asset;
  std::vector<LogLine> lines;  // what its loading logged, said when it is taken
  std::promise<void> done;
  std::shared_future<void> ready = done.get_future().share();
};

// A few threads that take queued work in order.
class LoadingThreads {
 public:
  explicit LoadingThreads(size_t count) {
    for (size_t i = 0; i < count; ++i) threads_.emplace_back([this] { Run(); });
  }
  // Work not started yet is dropped; work under way is waited for.
  ~LoadingThreads() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      queue_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }
  void Post(std::function<void()> work) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(work));
    }
    wake_.notify_one();
  }
  void WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      auto work = std::move(queue_.front());
      queue_.pop_front();
      ++running_;
      lock.unlock();
      work();
      lock.lock();
      --running_;
      if (queue_.empty() && running_ == 0) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> queue_;
  size_t running_ = 0;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

// Enough that a font or a large picture, each several milliseconds, does not hold up the
// models and clips a build needs next.
constexpr size_t LoadingThreadCount = 6;

// What this run has read. The loading threads use it too, under the mutex.
struct State {
  std::mutex mutex;
  std::unordered_map<Key, std::shared_ptr<void>, KeyHash> cache;
  std::map<const void*, std::string> names;
  std::unordered_map<Key, std::shared_ptr<Ahead>, KeyHash> ahead;
  size_t started = 0;
  size_t finished = 0;  // of those started, how many have ended on their thread
  std::unique_ptr<LoadingThreads> threads;  // last, so it stops before the maps go
};

// On a loading thread: the run it loads for, and whether its load needed the main thread.
thread_local State* loadingFor = nullptr;
thread_local bool spoiled = false;

State& S() { return loadingFor ? *loadingFor : RunState::Get<State>(); }

// The loader of a kind, else the fallback (a record, which loads on any thread); none when neither.
struct Chosen {
  const Resources::Loader* load = nullptr;
  bool anyThread = true;
};
Chosen LoaderFor(std::type_index type, const Resources::Loader& fallback) {
  if (auto it = Loaders().find(type); it != Loaders().end()) return {&it->second.load, it->second.anyThread};
  return {fallback ? &fallback : nullptr, true};
}

// Keeps a loaded asset; when another thread kept one first, that one is the asset.
std::shared_ptr<void> Keep(State& s, const Key& key, std::shared_ptr<void> asset) {
  std::lock_guard lock(s.mutex);
  auto [it, added] = s.cache.emplace(key, std::move(asset));
  if (added) s.names[it->second.get()] = key.second;
  return it->second;
}

}  // namespace

bool Resources::RegisterLoader(std::type_index type, Loader loader, bool anyThread) {
  Loaders()[type] = {std::move(loader), anyThread};
  return true;
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& name, std::string& error,
                                            const Loader& fallback) {
  State& s = S();
  const Key key{type, name};
  std::shared_ptr<Ahead> ahead;
  {
    std::lock_guard lock(s.mutex);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    if (!loadingFor) {
      if (auto it = s.ahead.find(key); it != s.ahead.end()) {
        ahead = it->second;
        s.ahead.erase(it);
      }
    }
  }
  if (ahead) {
    ahead->ready.wait();
    if (ahead->asset) {
      for (const LogLine& line : ahead->lines) Log::Write(line.level, line.text);
      return Keep(s, key, ahead->asset);
    }
  }
  const Chosen loader = LoaderFor(type, fallback);
  if (!loader.load) {
    error = "No loader for the asset '" + name + "'";
    return nullptr;
  }
  if (loadingFor && !loader.anyThread) {
    spoiled = true;
    error = "The asset '" + name + "' loads on the main thread";
    return nullptr;
  }
  auto asset = (*loader.load)(name, error);
  if (!asset) {
    if (loadingFor) spoiled = true;
    if (error.empty()) error = "No resource named '" + name + "'";
    return nullptr;
  }
  return Keep(s, key, std::move(asset));
}

void Resources::PrefetchErased(std::type_index type, const std::string& name, const Loader& fallback) {
  if (loadingFor || name.empty()) return;
  const Chosen chosen = LoaderFor(type, fallback);
  if (!chosen.load || !chosen.anyThread) return;
  State& s = S();
  const Key key{type, name};
  std::shared_ptr<Ahead> ahead;
  {
    std::lock_guard lock(s.mutex);
    if (s.cache.count(key) || s.ahead.count(key)) return;
    ahead = std::make_shared<Ahead>();
    s.ahead.emplace(key, ahead);
    ++s.started;
    if (!s.threads) s.threads = std::make_unique<LoadingThreads>(LoadingThreadCount);
  }
  Loader loader = *chosen.load;
  s.threads->Post([&s, key, ahead, loader = std::move(loader)] {
    loadingFor = &s;
    spoiled = false;
    Log::HoldOnThisThread(&ahead->lines);
    std::string error;
    try {
      ahead->asset = loader(key.second, error);
    } catch (const std::exception&) {
      ahead->asset = nullptr;
    }
    Log::HoldOnThisThread(nullptr);
    if (spoiled) ahead->asset = nullptr;
    loadingFor = nullptr;
    ahead->done.set_value();
    std::lock_guard lock(s.mutex);
    ++s.finished;
  });
}

void Resources::FinishPrefetches() {
  State& s = S();
  LoadingThreads* threads = nullptr;
  {
    std::lock_guard lock(s.mutex);
    threads = s.threads.get();
  }
  if (threads) threads->WaitIdle();
}

size_t Resources::PrefetchesStarted() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.started;
}

size_t Resources::PrefetchesUnderWay() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.started - s.finished;
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& name, std::string& error) {
  const std::string path = "resources/" + name + ".json";
  auto text = Content::Read(path);
  if (!text) {
    error = "No resource named '" + name + "' (" + path + ")";
    return std::nullopt;
  }
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    error = "The resource file " + path + " is not valid JSON";
    return std::nullopt;
  }
  return json;
}

std::string Resources::NameOf(const void* asset) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  auto it = s.names.find(asset);
  return it != s.names.end() ? it->second : std::string{};
}

void Resources::ForgetErased(std::type_index type, const std::string& name) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // A copy read ahead is as stale as the kept one.
  s.ahead.erase(std::make_pair(type, name));
  auto it = s.cache.find(std::make_pair(type, name));
  if (it == s.cache.end()) return;
  s.names.erase(it->second.get());
  s.cache.erase(it);
}

void Resources::Unload() {
  FinishPrefetches();
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.cache.clear();
  s.names.clear();
  s.ahead.clear();
}

std::shared_ptr<void> LoadAssetErased(const std::type_info& type, const std::string& name, std::string& error,
                                      const AssetLoader& fallback) {
  return Resources::LoadErased(type, name, error, fallback);
}

void PrefetchAssetErased(const std::type_info& type, const std::string& name, const AssetLoader& fallback) {
  Resources::PrefetchErased(type, name, fallback);
}

std::optional<Json> LoadResourceJson(const std::string& name, std::string& error) {
  return Resources::LoadJson(name, error);
}

std::string AssetNameOf(const void* asset) { return Resources::NameOf(asset); }

}  // namespace quor
