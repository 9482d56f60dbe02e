/*
 * Runs coroutine routines on engine components frame by frame and checks where in a frame they
 * resume, how they nest and what stops them. Component hooks and routine bodies write to one
 * shared journal, so a test compares the order of its entries with the order it expects. The
 * fixture points the journal at its own vector, and tests drain it between steps. Later tests turn
 * to failures, stepping without engine frames, and routines that end without waiting.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/app/Time.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "support/EngineTest.h"

namespace quor::testing::routines {

// Global because the free coroutines below cannot reach the fixture; while it is null, Note drops
// its text.
std::vector<std::string>* journal = nullptr;
void Note(const std::string& s) {
  if (journal) journal->push_back(s);
}

// Notes its frame hooks so a routine's place in the frame shows.
class Host : public Component {
 public:
  void OnFrame() override { Note("frame"); }
  void OnLateFrame() override { Note("late"); }
  void OnPhysicsStep() override { Note("physics"); }
};
QUOR_COMPONENT(Host);

class RoutineTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    journal = &calls;
    // As long as a frame, so each frame holds one physics step; the expected lists count on a
    // single "physics" per frame.
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    host = Object::Create("Host")->AddComponent<Host>();
    Frames(1);  // past OnBegin
    // The settling frame has noted its own hooks; without this they would head the first list a
    // test takes.
    calls.clear();
  }
  void TearDown() override {
    EngineTest::TearDown();
    // Cleared after the engine is down, so notes made during teardown still land in a live vector;
    // calls itself dies with the fixture.
    journal = nullptr;
  }
  // Empties the vector in place, so journal goes on pointing at it.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  std::vector<std::string> calls;
  Host* host = nullptr;
};

using Calls = std::vector<std::string>;

// Takes a function, not a finished awaiter, so the wait is made inside the routine, after "start"
// is noted.
Routine WaitsOnce(WaitAwaiter (*wait)()) {
  Note("start");
  co_await wait();
  Note("resumed");
}

TEST_F(RoutineTest, EachWaitResumesAtItsPointOfTheFrame) {
  struct Case {
    const char* name;
    WaitAwaiter (*wait)();
    Calls expected;  // the routine starts at once, then one frame runs
  };
  // The place of "resumed" is what differs: between OnFrame and OnLateFrame, after OnLateFrame, or
  // straight after the physics step.
  const Case cases[] = {
      {"next frame", &NextFrame, {"start", "physics", "frame", "resumed", "late"}},
      {"end of frame", &EndOfFrame, {"start", "physics", "frame", "late", "resumed"}},
      {"physics step", &NextPhysicsStep, {"start", "physics", "resumed", "frame", "late"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host->StartRoutine(WaitsOnce(c.wait));
    Frames(1);
    EXPECT_EQ(Take(), c.expected);
  }
}

TEST_F(RoutineTest, NextFrameStartedDuringAFrameWaitsForTheNextOne) {
  class Starter : public Component {
   public:
    void OnFrame() override {
      // The routine runs up to its first wait inside this hook, which puts "start" after the
      // host's "frame". The flag keeps later frames from starting another.
      if (!started) StartRoutine(WaitsOnce(&NextFrame));
      started = true;
    }
    bool started = false;
  };
  Object::Create("S")->AddComponent<Starter>();
  Frames(1);
  EXPECT_EQ(Take(), (Calls{"physics", "frame", "start", "late"}));
  Frames(1);
  EXPECT_EQ(Take(), (Calls{"physics", "frame", "resumed", "late"}));
}

// The result goes through a reference after the wait, so the caller's variable must outlive the
// routine; it stays untouched if the wait does not end.
Routine Sleeps(double seconds, bool real, int& framesTaken) {
  const int64_t start = Time::FrameCount();
  if (real) co_await RealSeconds(seconds);
  else co_await Seconds(seconds);
  framesTaken = static_cast<int>(Time::FrameCount() - start);
}

TEST_F(RoutineTest, ScaledSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
  struct Case {
    float scale;
    bool real;
    int frames;  // frames of 1/60 s to wait 0.5 s
  };
  // 0.5 s is 30 frames of 1/60 s; at scale 0.5 a frame adds 1/120 s of scaled time, hence 60.
  // Scale 0 is paired with real seconds because scaled time would stand still.
  const Case cases[] = {{1.0f, false, 30}, {0.5f, false, 60}, {0.5f, true, 30}, {0.0f, true, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scale " << c.scale << (c.real ? " real" : " scaled"));
    Time::SetTimeScale(c.scale);
    int taken = -1;
    host->StartRoutine(Sleeps(0.5, c.real, taken));
    // Far beyond the longest wait of 60 frames, so the routine is over before taken goes out of
    // scope.
    Frames(200);
    EXPECT_NEAR(taken, c.frames, 1);
  }
  Time::SetTimeScale(1.0f);
}

TEST_F(RoutineTest, UntilResumesInTheFrameThePredicateHolds) {
  bool open = false;
  int resumedAt = -1;
  // A coroutine lambda reaches its captures through the lambda object, so waiter must stay alive
  // until the routine ends.
  auto waiter = [&]() -> Routine {
    co_await Until([&] { return open; });
    resumedAt = static_cast<int>(Time::FrameCount());
  };
  host->StartRoutine(waiter());
  Frames(3);
  EXPECT_EQ(resumedAt, -1);
  open = true;
  Frames(1);
  EXPECT_EQ(resumedAt, Time::FrameCount());
}

TEST_F(RoutineTest, AwaitingASceneLoadResumesOnceItIsDone) {
  Scene("Small", R"({"objects": [{"name": "Thing"}]})");
  bool found = false;
  auto loader = [&]() -> Routine {
    co_await SceneManager::Get().LoadAdditive("Small");
    found = Object::FindByName("Thing") != nullptr;
  };
  host->StartRoutine(loader());
  EXPECT_FALSE(found);
  Frames(1);
  EXPECT_TRUE(found);
}

Routine Child(int& steps) {
  Note("child start");
  co_await NextFrame();
  ++steps;
  co_await NextFrame();
  ++steps;
  Note("child end");
}

Routine Parent(int& steps) {
  Note("parent start");
  // The child runs to its first wait within this await, and its end resumes the parent in the same
  // frame, before "late".
  co_await Child(steps);
  Note("parent after child");
}

TEST_F(RoutineTest, NestedRoutineStartsAtOnceAndItsParentGoesOnWhenItEnds) {
  int steps = 0;
  host->StartRoutine(Parent(steps));
  EXPECT_EQ(Take(), (Calls{"parent start", "child start"}));
  Frames(1);
  EXPECT_EQ(steps, 1);
  Take();
  Frames(1);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(Take(), (Calls{"physics", "frame", "child end", "parent after child", "late"}));
}

Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, RoutineStopsWithItsComponentOrObjectButNotWhenDisabled) {
  int ticks = 0;
  Object* o = Object::Create("Owner");
  auto* owner = o->AddComponent<Host>();
  // Starting runs the first tick at once, so two frames later the count is 1 + 2 = 3.
  owner->StartRoutine(Forever(ticks));
  Frames(2);
  EXPECT_EQ(ticks, 3);
  owner->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(ticks, 5) << "a disabled component keeps its routines";
  o->SetActive(false);
  Frames(2);
  EXPECT_EQ(ticks, 5) << "deactivating the object stops them";

  o->SetActive(true);
  // The stopped routine does not come back with the object: the count goes from 5 to 6 through the
  // new routine's first tick alone.
  owner->StartRoutine(Forever(ticks));
  EXPECT_EQ(ticks, 6);
  Object::Destroy(owner);
  Frames(2);
  EXPECT_EQ(ticks, 6) << "destroying the component stops them";
  EXPECT_EQ(engine().Routines().Count(), 0u);
}

Routine Throws() {
  // Waits first, so the error is raised in a later frame and not inside StartRoutine.
  co_await NextFrame();
  throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnErrorEndsOnlyItsOwnRoutine) {
  int ticks = 0;
  host->StartRoutine(Throws());
  host->StartRoutine(Forever(ticks));
  Frames(3);
  EXPECT_TRUE(log.Contains("boom"));
  // One tick at the start and one in each of three frames.
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(engine().Routines().Count(), 1u);
  Take();
  Frames(1);
  EXPECT_EQ(Take(), (Calls{"physics", "frame", "late"})) << "the host keeps running";
}

TEST_F(RoutineTest, AFailedChildLetsItsParentGoOn) {
  bool after = false;
  auto parent = [&]() -> Routine {
    // The child's exception is not rethrown here; awaiting a routine yields the state it ended in,
    // and the parent decides what to do with it.
    const RoutineState end = co_await Throws();
    after = end == RoutineState::Failed;
  };
  host->StartRoutine(parent());
  Frames(2);
  EXPECT_TRUE(after);
}

TEST_F(RoutineTest, SteppingByHandIgnoresWaits) {
  int steps = 0;
  // Not handed to a component, so no frame drives it. Each Step runs to the next wait, the child's
  // included: three steps for its two waits, and false from the one that finishes the parent.
  Routine r = Parent(steps);
  EXPECT_TRUE(r.Step());
  EXPECT_EQ(Take(), (Calls{"parent start", "child start"}));
  EXPECT_TRUE(r.Step());
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(r.Step()) << "the child ends and the parent with it";
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(Take(), (Calls{"child end", "parent after child"}));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
  Object* o = Object::Create("Off");
  auto* c = o->AddComponent<Host>();
  o->SetActive(false);
  int ticks = 0;
  // Forever(ticks) is called before the refusal, yet ticks stays 0: creating a routine does not
  // run its body.
  EXPECT_FALSE(c->StartRoutine(Forever(ticks)).IsRunning());
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(log.Contains("inactive"));
}

}  // namespace quor::testing::routines

namespace quor::testing::routines {

Routine EndsAtOnce(int& runs) {
  ++runs;
  // Needed although nothing follows: co_return is what makes this function a coroutine.
  co_return;
}

TEST_F(RoutineTest, ARoutineThatEndsWithoutWaitingRunsOnceAndIsGone) {
  int runs = 0;
  const RoutineHandle handle = host->StartRoutine(EndsAtOnce(runs));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(engine().Routines().Count(), 0u);
}

}  // namespace quor::testing::routines
