#include "core/Jobs.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(Jobs);

Jobs::~Jobs() {
  Stop();
  for (Node* n : {std::exchange(held_, nullptr), TakeAdded()}) {
    while (n) delete std::exchange(n, n->next);
  }
}

void Jobs::AddJob(Job job) {
  auto* node = new Node{std::move(job), added_.load()};
  while (!added_.compare_exchange_weak(node->next, node)) {
  }
  // The worker sets its flag before it looks for jobs a last time, and this looks at the flag
  // after the job is in: one of the two sees the other.
  if (sleeping_.load()) {
    std::lock_guard lock(mutex_);
    wake_.notify_one();
  }
}

Jobs::Node* Jobs::TakeAdded() {
  Node* newest = added_.exchange(nullptr);
  Node* oldest = nullptr;
  while (newest) {
    Node* next = newest->next;
    newest->next = oldest;
    oldest = newest;
    newest = next;
  }
  return oldest;
}

void Jobs::OnBegin() {
  if (worker_.joinable()) return;
  stop_ = false;
  // Under the virtual clock a frame waits for what the worker builds in the frame it is due
  // (so that a run repeats exactly): a nicer worker would only make that frame longer.
  const bool virtualClock = quor::Engine::Exists() && quor::Engine::Current().Config().virtualClock;
  const int niceness = virtualClock ? 0 : WorkerNiceness;
  worker_ = std::thread([this, niceness] { Run(niceness); });
}

void Jobs::OnTeardown() {
  Stop();
}

void Jobs::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void Jobs::Run(int niceness) {
  // Behind the frame, yet never starved by other busy programs as an idle-only thread would
  // be: the frame waits behind a fade for what this thread builds.
  if (niceness > 0) {
    const int nice = getpriority(PRIO_PROCESS, 0);
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), std::min(19, nice + niceness));
  }
  // A batch thread gets its full share but does not take the processor from the thread that
  // woke it: woken for a chunk's mesh, it took the frame's processor for a time slice.
  const sched_param param{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
  Node* taken = std::exchange(held_, nullptr);
  for (;;) {
    if (!taken) {
      std::unique_lock lock(mutex_);
      sleeping_ = true;
      wake_.wait(lock, [this] { return stop_ || added_.load() != nullptr; });
      sleeping_ = false;
    }
    if (stop_) break;
    if (!taken) taken = TakeAdded();
    // Jobs added while these run are taken after them, so all run in the order added.
    while (taken && !stop_) {
      std::unique_ptr<Node> node(std::exchange(taken, taken->next));
      try {
        node->job();
      } catch (const std::exception& e) {
        quor::Log::Exception(std::string("A background job failed: ") + e.what());
      } catch (...) {
        quor::Log::Exception("A background job failed");
      }
    }
    if (!taken) taken = TakeAdded();
  }
  // Taken and not run: first for a later start.
  held_ = taken;
}
