#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/Gui.h"
#include "interface/GuiScroll.h"
#include "interface/VelocityTracker.h"
#include "platform/input/InputInjection.h"
#include "support/EngineTest.h"
#include "support/GuiScene.h"

namespace quor::testing {
namespace {

using Inject = InputInjection;
constexpr int Width = 1280, Height = 720;
const glm::vec2 AtList{640, 200};

class GuiScrollTest : public EngineTest {
 protected:
  // One world unit is one pixel here, so MaxOffset's one unit is one pixel too.
  GuiScroll& Load(float contentWidth, const std::string& extra = "") {
    Scene("Gui", GuiSceneJson(Width, Height,
                              ViewJson("List", "GuiScroll", 640, 200, 400, 200,
                                       R"("Vertical": false, "ContentSize": [)" + std::to_string(contentWidth) + ", 200, 0]" + extra,
                                       R"({"name": "Items"})")));
    engine().Scenes().LoadNow("Gui");
    Frames(1);
    GuiScroll& list = *Gui::Instance()->GetTransform().Find("List")->GetObject().GetComponent<GuiScroll>();
    list.Show();
    return list;
  }
  // Drags with the finger `step` pixels a frame for `frames` frames, from the list's middle.
  void Drag(glm::vec2 step, int frames, bool lift = true) {
    Inject::FingerDown(1, AtList);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
      Inject::FingerMove(1, AtList + step * static_cast<float>(i));
      Frames(1);
    }
    if (lift) {
      Inject::FingerUp(1);
      Frames(1);
    }
  }
};

TEST_F(GuiScrollTest, ClampingAndTheElasticStep) {
  GuiScroll& list = Load(1200);
  EXPECT_EQ(list.ClampOffset({50, 9, 0}), glm::vec3(0, 9, 0)) << "y does not scroll";
  EXPECT_EQ(list.ClampOffset({-900, 0, 0}), glm::vec3(-800, 0, 0));
  struct Case {
    float value, clamped, step, expected;
  };
  const Case cases[] = {
      {-10, -10, 5, -5},      // inside the range: free
      {0.5f, 0, 0.1f, 0.55f}, // halfway to the limit, moving out: half the step
      {1.5f, 0, 0.1f, 1.5f},  // at or past the limit: no further
      {0.5f, 0, -0.1f, 0.4f}, // moving back in: free
      {-0.25f, 0, 0.0f, -0.25f},
  };
  for (const Case& c : cases) EXPECT_NEAR(GuiScroll::ElasticStep(c.value, c.clamped, c.step, 1.0f), c.expected, 1e-6f);
}

TEST_F(GuiScrollTest, SmallContentSpringsBackToZeroOverTheBounceTime) {
  GuiScroll& list = Load(100);
  list.SetOffset({0.5f, 0, 0});
  list.OnTouchBeganInternal(0, glm::vec3(AtList, 0), false);
  list.OnTouchEnded(0, glm::vec3(AtList, 0), true);
  EXPECT_EQ(list.InertiaVelocity(), glm::vec3(0.0f)) << "one point gives no velocity";
  Frames(18);
  EXPECT_GT(list.Offset().x, 0.0f);
  EXPECT_LT(list.Offset().x, 0.5f);
  Frames(20);
  EXPECT_EQ(list.Offset().x, 0.0f);
  EXPECT_EQ(list.TargetOffset.x, 0.0f);
}

TEST_F(GuiScrollTest, TheDragStopsFollowingAtMaxOffsetBeyondTheEdge) {
  // A limit of 30 units (here 30 pixels) and a finger that travels 120.
  GuiScroll& list = Load(100, R"(, "MaxOffset": 30)");
  Drag({3, 0}, 40, false);
  EXPECT_GT(list.Offset().x, 20.0f);
  EXPECT_LT(list.Offset().x, 30.0f);
  const float held = list.Offset().x;
  Inject::FingerMove(1, AtList + glm::vec2(150, 0));
  Frames(1);
  EXPECT_LT(list.Offset().x, 30.0f);
  EXPECT_GE(list.Offset().x, held);
}

TEST_F(GuiScrollTest, AFlingFromOutsideBrakesHarderEachFrameThenBouncesBack) {
  GuiScroll& list = Load(1200);
  Drag({10, 0}, 6);
  ASSERT_GT(list.InertiaVelocity().x, 0.0f);
  std::vector<float> offsets{list.Offset().x};
  for (int i = 0; i < 4; ++i) {
    Frames(1);
    offsets.push_back(list.Offset().x);
  }
  // Each step is v times the physics step; v loses a × frame time, with a growing 1.5 times a frame.
  const float d1 = offsets[1] - offsets[2] - (offsets[0] - offsets[1]);
  const float d2 = offsets[2] - offsets[3] - (offsets[1] - offsets[2]);
  EXPECT_NEAR(d2 / d1, 1.5f, 1e-2f);
  Frames(120);
  EXPECT_EQ(list.Offset().x, 0.0f);
}

TEST_F(GuiScrollTest, AfterAFlingANewTouchWaitsForTheDragDelay) {
  GuiScroll& list = Load(1200);
  Drag({-10, 0}, 6);
  Frames(180);
  ASSERT_NE(list.InertiaRoutine().id, 0u) << "the handle outlives its fling";
  EXPECT_FALSE(list.InertiaRoutine().IsRunning());
  const float rest = list.Offset().x;
  Drag({-3, 0}, 5, false);  // within 0.1 s
  EXPECT_EQ(list.Offset().x, rest);
  for (int i = 6; i <= 12; ++i) {
    Inject::FingerMove(1, AtList - glm::vec2(3.0f * static_cast<float>(i), 0));
    Frames(1);
  }
  EXPECT_LT(list.Offset().x, rest);
  EXPECT_EQ(list.InertiaRoutine().id, 0u);
}

TEST(VelocityTrackerTest, AveragesTheRecordedPoints) {
  VelocityTracker tracker;
  EXPECT_EQ(tracker.ComputeCurrentVelocity(1.0f), glm::vec2(0.0f));
  tracker.AddPoint(0, 0, 0.10f);
  tracker.AddPoint(10, 0, 0.15f);
  tracker.AddPoint(20, 0, 0.20f);
  EXPECT_NEAR(tracker.ComputeCurrentVelocity(1.0f).x, 200.0f, 1e-3f);
  EXPECT_NEAR(tracker.ComputeCurrentVelocity(1.0f, 50.0f).x, 50.0f, 1e-6f);
  // Points older than 0.2 s fall out; the newest is left out once there are more than three.
  tracker.AddPoint(20, 0, 0.45f);
  tracker.AddPoint(20, 5, 0.50f);
  EXPECT_EQ(tracker.ComputeCurrentVelocity(1.0f).x, 0.0f);
  EXPECT_NEAR(tracker.ComputeCurrentVelocity(1.0f).y, 100.0f, 1e-3f);
  tracker.Reset();
  EXPECT_EQ(tracker.ComputeCurrentVelocity(1.0f), glm::vec2(0.0f));
}

}  // namespace
}  // namespace quor::testing
