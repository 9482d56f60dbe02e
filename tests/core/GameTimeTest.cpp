/*
 * Checks that slow-motion slots, pausing and a settable fixed clock show up in the engine's time
 * scale and physics step. The fixture gives GameTime a normal step of 1/60 s, so a scale s is
 * expected to give a step of s / 60. Physics is observed from outside: StepsOver runs frames with
 * a counting component and returns how often it was stepped.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameTime.h"
#include "platform/scene/ComponentRegistry.h"
#include "support/EngineTest.h"

namespace quor::testing::gametime {

// Counts the physics steps it sees.
class StepCounter : public Component {
 public:
  int Steps = 0;
  void OnPhysicsStep() override { ++Steps; }
};
QUOR_COMPONENT(StepCounter);

using P = GameTime::SlowMoPriority;

class GameTimeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameTime::SetOriginalFixedDelta(1.0f / 60.0f);
  }
  // Makes a fresh counter on each call, so the result covers these frames alone and not earlier
  // ones.
  int StepsOver(int frames) {
    auto* counter = Object::Create("Counter")->AddComponent<StepCounter>();
    Frames(frames);
    return counter->Steps;
  }
};

TEST_F(GameTimeTest, TheFirstSlotNotAtNormalSpeedWins) {
  struct Step {
    float value;
    P slot;
    float scale;
  };
  // Each row changes one slot and the others keep their factor. Highest at 1.0 gives way to
  // Tutorial's 0.2, which hides Selfie's 0.7 until Tutorial is back at 1.0; then 1.5 in Highest
  // wins, though it is faster than normal.
  const Step steps[] = {
      {0.2f, P::Tutorial, 0.2f}, {0.5f, P::Highest, 0.5f}, {1.0f, P::Highest, 0.2f},
      {0.7f, P::Selfie, 0.2f},   {1.0f, P::Tutorial, 0.7f}, {1.5f, P::Highest, 1.5f},
  };
  for (const auto& s : steps) {
    GameTime::Slow(s.value, s.slot);
    EXPECT_FLOAT_EQ(Time::TimeScale(), s.scale);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), s.scale / 60.0f);
  }
  EXPECT_FLOAT_EQ(GameTime::GetTimeScale(P::Selfie), 0.7f);
  GameTime::NormalSpeed(P::Highest);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.7f);
  EXPECT_TRUE(GameTime::IsSlow());
  GameTime::NormalSpeedAll();
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(GameTime::FixedDelta(), 1.0f / 60.0f);
  EXPECT_FALSE(GameTime::IsSlow());
}

TEST_F(GameTimeTest, PauseStopsTimeAndKeepsTheStep) {
  int paused = 0, resumed = 0;
  const int a = GameTime::OnPause().Subscribe([&] { ++paused; });
  const int b = GameTime::OnResume().Subscribe([&] { ++resumed; });
  GameTime::Slow(0.5f, P::Tutorial);
  GameTime::Pause();
  GameTime::Pause();
  EXPECT_TRUE(GameTime::Paused());
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.5f / 60.0f);
  GameTime::Slow(0.25f, P::Highest);  // remembered, applied on resume
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  const double before = Time::Elapsed();
  EXPECT_EQ(StepsOver(10), 0);
  EXPECT_EQ(Time::Elapsed(), before);
  GameTime::Resume();
  GameTime::Resume();
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.25f);
  EXPECT_EQ(paused, 1);
  EXPECT_EQ(resumed, 1);
  // The handlers refer to locals of this test, so they must go before those do.
  GameTime::OnPause().Unsubscribe(a);
  GameTime::OnResume().Unsubscribe(b);
}

// The step follows the scale, so the physics keeps one step per frame at any speed (give or
// take one where the float step and the frame time round apart).
TEST_F(GameTimeTest, ThePhysicsStepFollowsTheScale) {
  for (float scale : {1.0f, 0.25f, 0.09f, 1.5f}) {
    GameTime::Slow(scale, P::Tutorial);
    const double before = Time::FixedElapsed();
    EXPECT_NEAR(StepsOver(60), 60, 1) << scale;
    // 60 frames are one second, so the fixed clock moves by about scale; one step more or less is
    // scale / 60.
    EXPECT_NEAR(Time::FixedElapsed() - before, scale, scale / 60 + 1e-4) << scale;
  }
}

TEST_F(GameTimeTest, AZeroOrNegativeFactorStopsTimeWithoutHangingTheFrame) {
  for (float factor : {0.0f, -1.0f, NAN}) {
    GameTime::Slow(factor, P::Highest);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << factor;
    EXPECT_GE(Time::FixedDeltaTime(), Time::MinimumPhysicsStep) << factor;
    EXPECT_EQ(StepsOver(5), 0) << factor;
  }
  // A tiny factor is not zero: the step stays at its floor and the frame stays bounded.
  GameTime::Slow(1e-6f, P::Highest);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), Time::MinimumPhysicsStep);
  // Five frames gather about 5 / 60 * 1e-6 = 8e-8 s, too little for one step.
  EXPECT_EQ(StepsOver(5), 0);
  GameTime::NormalSpeed(P::Highest);
  EXPECT_EQ(StepsOver(5), 5);
}

TEST_F(GameTimeTest, FixedTimeCanBeSet) {
  GameTime::SetFixedTime(100.0);
  EXPECT_DOUBLE_EQ(GameTime::FixedTime(), 100.0);
  StepsOver(30);
  // Thirty frames of 1/60 s add 0.5 s.
  EXPECT_NEAR(GameTime::FixedTime(), 100.5, 1e-6);
}

}  // namespace quor::testing::gametime
