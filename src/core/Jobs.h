#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "core/SingletonComponent.h"

// The game's one background thread: queued jobs run on it one at a time, in order.
class Jobs : public SingletonComponent<Jobs> {
 public:
  using Job = std::function<void()>;
  // How much nicer than the game the worker runs (up to the largest nice value, 19), except
  // under the virtual clock, where frames wait for it.
  static constexpr int WorkerNiceness = 10;

  ~Jobs() override;

  // Any thread may add a job; it runs later on the worker.
  void AddJob(Job job);

  void OnBegin() override;
  // Stops the worker after the job it is running, so unloading the scene is safe.
  void OnTeardown() override;

  bool WorkerRunning() const { return worker_.joinable(); }

 private:
  void Run(int niceness);
  void Stop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::thread worker_;
  bool stop_ = false;
};
