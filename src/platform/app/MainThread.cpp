/*
 * Keeps a mutex-guarded queue of callables that other threads fill through Post and that Drain
 * runs in posting order.
 */
#include "platform/app/MainThread.h"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "platform/app/Log.h"

namespace quor {
namespace {

std::mutex& Mutex() {
  static std::mutex m;
  return m;
}

std::vector<std::function<void()>>& Queue() {
  static std::vector<std::function<void()>> q;
  return q;
}

}  // namespace

void MainThread::Post(std::function<void()> work) {
  std::lock_guard lock(Mutex());
  Queue().push_back(std::move(work));
}

void MainThread::Drain() {
  std::vector<std::function<void()>> work;
  {
    // Swapping under the lock and running after its release lets a work item call Post without
    // deadlocking.
    std::lock_guard lock(Mutex());
    work.swap(Queue());
  }
  for (auto& w : work) {
    // A std::exception from one item is logged, and the items after it still run.
    try {
      w();
    } catch (const std::exception& e) {
      Log::Exception(std::string("Queued work failed: ") + e.what());
    }
  }
}

void MainThread::Clear() {
  std::lock_guard lock(Mutex());
  Queue().clear();
}

}  // namespace quor
