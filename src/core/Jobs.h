#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "core/SingletonComponent.h"

// The game's one background thread: queued jobs run on it one at a time, in order.
class Jobs : public SingletonComponent<Jobs> {
 public:
  using Job = std::function<void()>;
  // How much nicer than the game the worker runs (up to the largest nice value, 19), except
  // under the virtual clock, where frames wait for it. It runs as a batch thread either way.
  static constexpr int WorkerNiceness = 10;

  ~Jobs() override;

  // Any thread may add a job; it runs later on the worker. Adding never waits for the worker:
  // a frame that queued a chunk's mesh behind a worker taking its last job slept on the
  // lock and then waited a whole time slice for the processor.
  void AddJob(Job job);

  void OnBegin() override;
  // Stops the worker after the job it is running, so unloading the scene is safe.
  void OnTeardown() override;

  bool WorkerRunning() const { return worker_.joinable(); }

 private:
  // Jobs added and not yet taken, newest first.
  struct Node {
    Job job;
    Node* next = nullptr;
  };
  void Run(int niceness);
  void Stop();
  // The jobs added since the last take, oldest first.
  Node* TakeAdded();

  std::atomic<Node*> added_{nullptr};
  // The mutex only guards the worker's sleep.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::atomic<bool> sleeping_{false};
  std::atomic<bool> stop_{false};
  // Taken by the worker and left when it stopped; only the worker touches it while it runs.
  Node* held_ = nullptr;
  std::thread worker_;
};
