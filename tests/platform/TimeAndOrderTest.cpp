/*
 * Runs the engine frame by frame and checks what its clock and component hooks do. The TimeTest
 * fixture adds a counting component to a fresh object, and each test makes more components, calls
 * Frames with a number of virtual frames of 1/60 s, then reads what the hooks wrote down. Time
 * settings have to be in place before the frames they are meant to shape. The tests cover physics
 * step counts, clock readings, hook order, inherited hooks, delayed begins, and pause and focus
 * calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "support/EngineTest.h"

namespace quor::testing::timing {

class StepCounter : public Component {
 public:
  int steps = 0;
  int frames = 0;
  void OnPhysicsStep() override { ++steps; }
  void OnFrame() override { ++frames; }
};

class TimeTest : public EngineTest {
 protected:
  StepCounter* counter = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    counter = Object::Create("C")->AddComponent<StepCounter>();
  }
};

// Sixty frames of 1/60 s make one virtual second, so the steps expected are scale / step: 0.5 /
// 0.02 = 25. A scale of 0 adds no physics time and gives no steps.
TEST_F(TimeTest, PhysicsStepsFollowScaledTimeAndNeverHangAFrame) {
  struct Case {
    float step;
    float scale;
    int expectedSteps;  // over 60 frames of 1/60 s
  };
  const Case cases[] = {
      {0.02f, 1.0f, 50},
      {0.02f, 0.5f, 25},
      {0.02f, 0.0f, 0},
      {1.0f / 60.0f, 1.0f, 60},
      // A zero step is kept at its minimum, and a frame runs at most 64 steps.
      {0.0f, 1.0f, 60 * 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "step " << c.step << " scale " << c.scale);
    Time::SetFixedDeltaTime(c.step);
    Time::SetTimeScale(c.scale);
    // Holds for the zero step too, which would otherwise never use up the accumulated time.
    EXPECT_GE(Time::FixedDeltaTime(), Time::MinimumPhysicsStep);
    Frames(1);  // settle the accumulator
    // Throws away time left unspent by this frame or the previous case, so the count below starts
    // from an empty backlog.
    Time::DropPhysicsBacklog();
    counter->steps = 0;
    Frames(60);
    // One step either way is allowed, because rounding in the accumulated time can move a step
    // across the edge of the last frame.
    EXPECT_NEAR(counter->steps, c.expectedSteps, 1);
    EXPECT_EQ(counter->frames > 0, true);
  }
}

TEST_F(TimeTest, ClocksAdvanceByTheVirtualFrame) {
  Time::SetTimeScale(0.25f);
  // Starting values are taken first and only differences compared, so frames run earlier do not
  // matter. Six frames are 6/60 = 0.1 s unscaled and 0.1 * 0.25 = 0.025 s scaled.
  const double scaled = Time::Elapsed();
  const double unscaled = Time::UnscaledElapsed();
  const int64_t frame = Time::FrameCount();
  Frames(6);
  EXPECT_EQ(Time::FrameCount(), frame + 6);
  EXPECT_NEAR(Time::UnscaledElapsed() - unscaled, 0.1, 1e-9);
  EXPECT_NEAR(Time::Elapsed() - scaled, 0.025, 1e-6);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.25f / 60.0f);
}

// Points at a vector local to the test. The hooks below write through it unchecked, so it must be
// set before a frame reaches them, and no frame may run with them alive once it is null again.
std::vector<std::string>* order = nullptr;

class Early : public Component {
 public:
  // Normal keeps the base order, and -100 has to sort ahead of it.
  int Order() const override { return -100; }
  void OnFrame() override { order->push_back("early"); }
};
class Normal : public Component {
 public:
  std::string Tag;
  void OnFrame() override { order->push_back(Tag); }
};

TEST_F(TimeTest, TypesWithALowerOrderRunFirstThenComponentsInWakeOrder) {
  std::vector<std::string> seen;
  order = &seen;
  // The tag is set after the component is added but before the first frame, which is when OnFrame
  // reads it.
  Object::Create("A")->AddComponent<Normal>()->Tag = "a";
  Object::Create("B")->AddComponent<Early>();
  Object::Create("C")->AddComponent<Normal>()->Tag = "c";
  Frames(1);
  // Early was added second yet comes first; a and c share an order and keep the sequence they were
  // made in.
  EXPECT_EQ(seen, (std::vector<std::string>{"early", "a", "c"}));
  order = nullptr;
}

// Hooks noted by name; the subclasses below override some of them, or none of their own.
class HookNotes : public Component {
 public:
  std::vector<std::string> seen;
  void OnLateFrame() override { seen.push_back("late"); }
};
class FrameOnly : public HookNotes {
 public:
  void OnFrame() override { seen.push_back("frame"); }
};
// Overrides nothing itself: its frame hook comes from FrameOnly and its late hook from HookNotes,
// so finding hooks must look past the most derived class.
class InheritsItsHooks : public FrameOnly {};
class StepOnly : public Component {
 public:
  std::vector<std::string> seen;
  void OnPhysicsStep() override { seen.push_back("step"); }
};
// Makes the type available by name; the lookup below writes the same name with dots in place of
// the double colons.
QUOR_COMPONENT(quor::testing::timing::InheritsItsHooks);

TEST_F(TimeTest, EachHookReachesWhatOverridesItHoweverTheComponentWasMade) {
  // One step per frame length, so the single frame below is long enough to give StepOnly a physics
  // step.
  Time::SetFixedDeltaTime(1.0f / 60.0f);
  auto* made = Object::Create("Made")->AddComponent<FrameOnly>();
  auto* inherits = Object::Create("Inherits")->AddComponent<InheritsItsHooks>();
  // A failed lookup would stay null through the cast, and the assertion below catches it before
  // the pointer is used.
  auto* byName = static_cast<InheritsItsHooks*>(Object::Create("ByName")->AddComponent("quor.testing.timing.InheritsItsHooks"));
  auto* stepper = Object::Create("Step")->AddComponent<StepOnly>();
  // Handed over ready-made, it is told every hook.
  auto* handed = static_cast<FrameOnly*>(Object::Create("Handed")->AddComponent(std::make_unique<FrameOnly>()));
  Frames(1);
  const std::vector<std::string> both = {"frame", "late"};
  EXPECT_EQ(made->seen, both);
  EXPECT_EQ(inherits->seen, both);
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->seen, both);
  EXPECT_EQ(handed->seen, both);
  EXPECT_FALSE(stepper->seen.empty());
  // Switched off and on again, it is walked again.
  made->SetEnabled(false);
  Frames(1);
  made->SetEnabled(true);
  Frames(1);
  // Two pairs for three frames: the frame run while disabled left nothing.
  EXPECT_EQ(made->seen, (std::vector<std::string>{"frame", "late", "frame", "late"}));
}

// Begins once its object is first active, however long it waited inactive.
class BeginCounter : public Component {
 public:
  int begins = 0;
  void OnBegin() override { ++begins; }
};

TEST_F(TimeTest, AComponentWaitingInactiveBeginsWhenItsObjectComesOn) {
  Object* parent = Object::Create("Parent");
  Object* child = Object::Create("Child", &parent->GetTransform());
  parent->SetActive(false);
  // The child's own flag is on, but the inactive parent still keeps it from being active.
  child->SetActive(true);
  auto* waiting = child->AddComponent<BeginCounter>();
  auto* disabled = Object::Create("Off")->AddComponent<BeginCounter>();
  // Disabled before any frame has run, so its begin is still owed when it is enabled later.
  disabled->SetEnabled(false);
  Frames(3);
  EXPECT_EQ(waiting->begins, 0);
  EXPECT_EQ(disabled->begins, 0);
  parent->SetActive(true);
  Frames(1);
  EXPECT_EQ(waiting->begins, 1);
  disabled->SetEnabled(true);
  // A second frame shows that the begin is not repeated.
  Frames(2);
  EXPECT_EQ(disabled->begins, 1);
}

class PauseWatcher : public Component {
 public:
  std::vector<std::string> seen;
  void OnApplicationPause(bool p) override { seen.push_back(p ? "paused" : "resumed"); }
  void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
};

TEST_F(TimeTest, PauseAndFocusReachActiveComponents) {
  auto* w = Object::Create("W")->AddComponent<PauseWatcher>();
  Frames(1);
  Application::SetFocused(false);
  Application::SetPaused(true);
  Application::SetPaused(true);  // no change, no call
  Application::SetPaused(false);
  Application::SetFocused(true);
  // No frame runs between the setters and this check, so the hooks must be called from within the
  // setters, in call order.
  EXPECT_EQ(w->seen, (std::vector<std::string>{"blur", "paused", "resumed", "focus"}));
}

}  // namespace quor::testing::timing
