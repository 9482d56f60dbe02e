#include "core/Jobs.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <exception>

#include "platform/engine/Engine.h"
#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(Jobs);

Jobs::~Jobs() { Stop(); }

void Jobs::AddJob(Job job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_all();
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
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    try {
      job();
    } catch (const std::exception& e) {
      quor::Log::Exception(std::string("A background job failed: ") + e.what());
    } catch (...) {
      quor::Log::Exception("A background job failed");
    }
  }
}
