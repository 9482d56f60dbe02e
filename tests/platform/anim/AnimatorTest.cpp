/*
 * Drives an Animator by hand with Advance and checks the pose it leaves on a bone and the events
 * it sends. The fixture builds a model with a Leg child, an event log and three states chosen by
 * bool parameters. Tests set parameters, layer weights or speed first, then advance, because the
 * effect shows only in the next Advance. Clips turn the leg about z by known amounts, so an angle
 * read back tells how far a clip has played or how poses were mixed.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

// Hears a clip's events as an animated component would.
class EventLog : public Component, public AnimationEventReceiver {
 public:
  std::vector<std::string> heard;
  // Returning false means the event was not taken, which leads to the log line that a later test
  // looks for.
  bool OnAnimationEvent(const std::string& function, const std::string& argument) override {
    if (function == "Unknown") return false;
    heard.push_back(function + "(" + argument + ")");
    return true;
  }
};

// Makes a clip that turns the Leg child from 0 to 90 degrees about z over its length, so the angle
// at time t is 90 * t / length.
std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop, std::vector<AnimationEvent> events = {}) {
  auto clip = std::make_shared<AnimationClip>();
  clip->Name = std::move(name);
  clip->Length = length;
  clip->Loop = loop;
  AnimationCurve legs;
  legs.Path = "Leg";
  legs.Property = "rotation";
  legs.Keys = {{0.0f, glm::vec3(0)}, {length, glm::vec3(0, 0, 90)}};
  clip->Curves = {legs};
  clip->Events = std::move(events);
  return clip;
}

class AnimatorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Object* model = Object::Create("Model");
    leg = Object::Create("Leg", &model->GetTransform());
    events = model->AddComponent<EventLog>();
    animator = model->AddComponent<Animator>();
    // Has no conditions and so fits any parameters. It must stay last in States, or the states
    // after it would not be reached.
    AnimatorState rest{"Rest", Clip("Rest", 1.0f, true, {{0.0f, "Step", "start"}, {0.5f, "Step", "half"}}), {}};
    AnimatorState flying{"Flying", Clip("Fold", 0.5f, false, {{0.5f, "Folded", ""}}), {{"flying", true}}};
    // Has no clip, so the animator must also cope with a state that poses nothing. It needs both
    // flags and stands before Flying, which would otherwise win whenever flying is set.
    AnimatorState falling{"Falling", nullptr, {{"flying", true}, {"falling_fast", true}}};
    animator->States = {falling, flying, rest};
  }
  float LegAngle() const { return leg->GetTransform().LocalEulerAngles().z; }

  Object* leg = nullptr;
  EventLog* events = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TheFirstStateWhoseConditionsHoldPlays) {
  struct Case {
    bool flying, fallingFast;
    const char* state;
  };
  // The last case sets falling_fast alone, which satisfies neither Falling nor Flying and ends in
  // Rest.
  const Case cases[] = {{false, false, "Rest"}, {true, false, "Flying"}, {true, true, "Falling"}, {false, true, "Rest"}};
  for (const Case& c : cases) {
    animator->SetBool("flying", c.flying);
    animator->SetBool("falling_fast", c.fallingFast);
    animator->Advance(0.1f);
    EXPECT_EQ(animator->CurrentState(), c.state) << c.flying << c.fallingFast;
  }
  // When none holds, the first one.
  animator->States.pop_back();
  animator->SetBool("flying", false);
  animator->Advance(0.1f);
  EXPECT_EQ(animator->CurrentState(), "Falling");
}

TEST_F(AnimatorTest, AClipPosesItsBonesAndItsEventsAreHeardOnceEachPass) {
  // An advance of zero still enters the state and sends the event placed at time 0.
  animator->Advance(0.0f);
  EXPECT_EQ(animator->CurrentState(), "Rest");
  EXPECT_EQ(events->heard, std::vector<std::string>({"Step(start)"}));
  animator->Advance(0.25f);
  // A quarter of the 1 s clip gives 90 * 0.25 = 22.5 degrees.
  EXPECT_NEAR(LegAngle(), 22.5f, 1e-3f);
  animator->Advance(0.25f);
  // The clock lands exactly on 0.5 s, so an event at the end of an advance belongs to that
  // advance.
  EXPECT_EQ(events->heard.back(), "Step(half)");
  // Past the end of the loop twice over: every event of every pass, in order.
  events->heard.clear();
  animator->Advance(2.0f);
  // From 0.5 s the clock runs to 2.5 s, crossing 1.0, 1.5, 2.0 and 2.5. The event at 0.5 s was
  // sent by the advance before and is not sent again.
  EXPECT_EQ(events->heard, std::vector<std::string>({"Step(start)", "Step(half)", "Step(start)", "Step(half)"}));
  EXPECT_NEAR(animator->StateTime(), 0.5f, 1e-4f);

  // A clip that does not loop holds its last pose and its last event is heard once.
  events->heard.clear();
  animator->SetBool("flying", true);
  animator->Advance(0.1f);
  EXPECT_EQ(animator->CurrentState(), "Flying");
  animator->Advance(0.3f);
  animator->Advance(0.3f);
  // The clip's end at 0.5 s was passed in the advance before this one; a further advance must not
  // send Folded again.
  animator->Advance(0.3f);
  EXPECT_EQ(events->heard, std::vector<std::string>({"Folded()"}));
  EXPECT_NEAR(LegAngle(), 90.0f, 1e-3f);
}

TEST_F(AnimatorTest, ParametersNobodySetReadFalseAndAnUnheardEventIsLogged) {
  EXPECT_FALSE(animator->GetBool("legs"));
  EXPECT_EQ(animator->GetFloat("direction"), 0.0f);
  animator->SetFloat("direction", 0.75f);
  EXPECT_EQ(animator->GetFloat("direction"), 0.75f);
  animator->States = {{"Only", Clip("Only", 1.0f, false, {{0.5f, "Unknown", ""}}), {}}};
  // Enters the new state at time 0, so that the next advance crosses the event at 0.5 s.
  animator->Advance(0.0f);
  animator->Advance(0.6f);
  EXPECT_TRUE(this->log.Contains("Animation event Unknown of Only has no receiver on Model"));
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsThePose) {
  Frames(1);
  const float before = LegAngle();
  animator->SetEnabled(false);
  Frames(10);
  EXPECT_EQ(LegAngle(), before);
  animator->SetEnabled(true);
  // Ten frames are about 0.17 s of a 1 s loop, roughly 15 degrees, too short for the leg to come
  // round to the same angle.
  Frames(10);
  EXPECT_NE(LegAngle(), before);
}

// A clip that holds the leg at one angle.
std::shared_ptr<AnimationClip> Hold(float degrees) {
  auto clip = Clip("Hold", 0.0f, false);
  // Replaces the two keys made by Clip, which with a length of 0 would both sit at time 0, by a
  // single one.
  clip->Curves[0].Keys = {{0.0f, glm::vec3(0, 0, degrees)}};
  return clip;
}

TEST_F(AnimatorTest, AStateBlendsByItsFloatALayerMixesInByItsWeightAndSpeedScalesTime) {
  AnimatorState lean{"Lean", Hold(0.0f), {}};
  lean.Blend = "direction";
  lean.BlendClip = Hold(60.0f);
  animator->States = {lean};
  animator->Layers = {{"PermanentLoop", Hold(90.0f), 0.0f}};
  struct Case {
    float direction, weight, angle;
  };
  // The state gives 60 * direction, and the layer then pulls that towards 90 by its weight:
  // direction 1 and weight 0.5 give 60 + (90 - 60) * 0.5 = 75. Both inputs are clamped to 0..1, so
  // a direction of 2 acts as 1, and -1 as 0.
  const Case cases[] = {{0.0f, 0.0f, 0.0f},   {1.0f, 0.0f, 60.0f},  {0.5f, 0.0f, 30.0f}, {2.0f, 0.0f, 60.0f},
                        {-1.0f, 0.0f, 0.0f},  {0.0f, 1.0f, 90.0f},  {0.0f, 0.5f, 45.0f}, {1.0f, 0.5f, 75.0f},
                        {0.5f, 3.0f, 90.0f}};
  for (const Case& c : cases) {
    animator->SetFloat("direction", c.direction);
    animator->SetLayerWeight("PermanentLoop", c.weight);
    animator->Advance(0.1f);
    EXPECT_NEAR(LegAngle(), c.angle, 1e-3f) << c.direction << " " << c.weight;
  }
  EXPECT_TRUE(animator->HasLayer("PermanentLoop"));
  // Setting a weight for a name that has no layer must not create one.
  animator->SetLayerWeight("Other", 1.0f);
  EXPECT_FALSE(animator->HasLayer("Other"));
  EXPECT_EQ(animator->LayerWeight("Other"), 0.0f);

  // The playback speed scales the states' time and the layers' alike; at 0 the pose holds.
  animator->States = {{"Rest", Clip("Rest", 1.0f, true), {}}};
  animator->Layers = {{"PermanentLoop", Clip("Loop", 2.0f, true), 0.0f}};
  animator->Advance(0.0f);
  animator->Speed = 0.5f;
  animator->Advance(0.5f);
  // Half a second at speed 0.5 moves the clip by 0.25 s, which is 22.5 degrees.
  EXPECT_NEAR(LegAngle(), 22.5f, 1e-3f);
  animator->Speed = 0.0f;
  animator->Advance(1.0f);
  EXPECT_NEAR(LegAngle(), 22.5f, 1e-3f);
  // The layer's own clock ran at the same pace: 0.25 s into its 2 s sweep.
  animator->SetLayerWeight("PermanentLoop", 1.0f);
  // Poses again with the new weight without moving a clock. The layer at full weight shows 90 *
  // 0.25 / 2 = 11.25 degrees.
  animator->Advance(0.0f);
  EXPECT_NEAR(LegAngle(), 11.25f, 1e-3f);
}

}  // namespace
}  // namespace quor::testing
