/*
 * Posts work from a second thread and checks that it waits for the next frame, runs on the main
 * thread and comes before a component's OnFrame.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/app/MainThread.h"
#include "support/EngineTest.h"

namespace quor::testing::mainthread {

class Watcher : public Component {
 public:
  bool ranBeforeFrame = false;
  bool* posted = nullptr;
  void OnFrame() override { ranBeforeFrame = posted && *posted; }
};

class MainThreadTest : public EngineTest {};

TEST_F(MainThreadTest, WorkPostedFromAnotherThreadRunsOnTheMainThreadBeforeOnFrame) {
  bool ran = false;
  bool onMain = false;
  auto* w = Object::Create("W")->AddComponent<Watcher>();
  w->posted = &ran;
  std::thread other([&] {
    MainThread::Post([&] {
      ran = true;
      onMain = Log::OnMainThread();
    });
  });
  // Once the thread is joined the work has been posted, so finding ran still false shows that Post
  // just queues it.
  other.join();
  EXPECT_FALSE(ran);
  Frames(1);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(onMain);
  EXPECT_TRUE(w->ranBeforeFrame);
}

}  // namespace quor::testing::mainthread
