#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/Jobs.h"
#include "support/EngineTest.h"

namespace quor::testing::jobs {

using namespace std::chrono_literals;

bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(1ms);
  return done();
}

class JobsTest : public EngineTest {
 protected:
  Jobs* Make() { return Object::Create("Jobs")->AddComponent<Jobs>(); }
  EngineConfig Config() const override {
    EngineConfig c;
    c.virtualClock = !realClock_;
    return c;
  }
  bool realClock_ = false;
};

TEST_F(JobsTest, JobsRunInOrderOneAtATimeAndThoseAddedBeforeTheStartWait) {
  Jobs* jobs = Make();
  std::mutex m;
  std::vector<int> order;
  std::atomic<int> running{0};
  std::atomic<int> overlaps{0};
  auto job = [&](int n) {
    return [&, n] {
      if (running.fetch_add(1) != 0) ++overlaps;
      std::this_thread::sleep_for(2ms);
      {
        std::lock_guard lock(m);
        order.push_back(n);
      }
      running.fetch_sub(1);
    };
  };
  jobs->AddJob(job(1));
  jobs->AddJob(job(2));
  std::this_thread::sleep_for(10ms);
  {
    std::lock_guard lock(m);
    EXPECT_TRUE(order.empty()) << "nothing runs before the worker starts";
  }
  Frames(1);
  jobs->AddJob(job(3));
  // Wait for the last job to be out of the locals it uses, not only past its push.
  ASSERT_TRUE(WaitFor([&] {
    std::lock_guard lock(m);
    return order.size() == 3 && running.load() == 0;
  }));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(overlaps, 0);
}

TEST_F(JobsTest, TheWorkerRunsAsABatchThreadBehindTheGameUnlessFramesWaitForIt) {
  // The real clock's game runs ahead of the worker; under the virtual clock frames wait for it.
  for (const bool virtualClock : {false, true}) {
    SCOPED_TRACE(virtualClock ? "virtual clock" : "real clock");
    realClock_ = !virtualClock;
    TearDown();
    SetUp();
    Jobs* jobs = Make();
    Frames(1);
    std::atomic<int> policy{-1}, nice{-100};
    jobs->AddJob([&] {
      nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
      policy = sched_getscheduler(0);
    });
    ASSERT_TRUE(WaitFor([&] { return policy.load() != -1; }));
    // Not idle-only, which gets nothing while other programs are busy; a batch thread woken
    // for a job does not take the processor from the frame that queued it.
    EXPECT_EQ(policy, SCHED_BATCH);
    const int game = getpriority(PRIO_PROCESS, 0);
    EXPECT_EQ(nice, virtualClock ? game : std::min(19, game + Jobs::WorkerNiceness));
  }
}

// Jobs are added without a lock, from any thread, while the worker runs earlier ones.
TEST_F(JobsTest, JobsAddedFromManyThreadsAtOnceRunOnceEachInTheOrderEachThreadAddedThem) {
  Jobs* jobs = Make();
  Frames(1);
  constexpr int Threads = 4, PerThread = 2000;
  std::vector<std::vector<int>> seen(Threads);  // only the worker writes
  std::atomic<int> ran{0};
  std::vector<std::thread> adders;
  for (int t = 0; t < Threads; ++t) {
    adders.emplace_back([&, t] {
      for (int i = 0; i < PerThread; ++i) {
        jobs->AddJob([&, t, i] {
          seen[static_cast<size_t>(t)].push_back(i);
          ran.fetch_add(1, std::memory_order_release);
        });
        // Now and then the worker runs dry and sleeps between adds.
        if (i % 500 == 499) std::this_thread::sleep_for(2ms);
      }
    });
  }
  for (auto& a : adders) a.join();
  ASSERT_TRUE(WaitFor([&] { return ran.load(std::memory_order_acquire) == Threads * PerThread; }));
  std::this_thread::sleep_for(5ms);
  EXPECT_EQ(ran.load(), Threads * PerThread) << "no job ran twice";
  for (int t = 0; t < Threads; ++t) {
    std::vector<int> expected(PerThread);
    for (int i = 0; i < PerThread; ++i) expected[static_cast<size_t>(i)] = i;
    EXPECT_EQ(seen[static_cast<size_t>(t)], expected) << "thread " << t;
  }
}

TEST_F(JobsTest, AThrowingJobIsLoggedAndTheWorkerGoesOn) {
  Jobs* jobs = Make();
  Frames(1);
  std::atomic<bool> after{false};
  jobs->AddJob([] { throw std::runtime_error("chunk failed"); });
  jobs->AddJob([&] { after = true; });
  ASSERT_TRUE(WaitFor([&] { return after.load(); }));
  EXPECT_TRUE(log.Contains("chunk failed"));
}

TEST_F(JobsTest, UnloadingItsSceneWaitsForTheRunningJobAndStopsTheWorker) {
  Scene("WithJobs", R"({"objects": [{"name": "J", "components": [{"type": "Jobs"}]}]})");
  SceneManager::Get().LoadAdditive("WithJobs");
  Frames(2);
  ASSERT_TRUE(Jobs::HasInstance());
  std::atomic<bool> started{false}, finished{false}, later{false};
  Jobs::Instance().AddJob([&] {
    started = true;
    std::this_thread::sleep_for(30ms);
    finished = true;
  });
  Jobs::Instance().AddJob([&] { later = true; });
  ASSERT_TRUE(WaitFor([&] { return started.load(); }));
  SceneManager::Get().Unload("WithJobs");
  Frames(1);
  EXPECT_TRUE(finished) << "the running job ended before the worker was joined";
  EXPECT_FALSE(Jobs::HasInstance());
  std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(later) << "queued jobs do not run after the teardown";
}

}  // namespace quor::testing::jobs
