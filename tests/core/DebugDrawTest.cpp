/*
 * Draws shapes, a trajectory and raw lines, then reads them back from DebugLines::Frame, the list
 * the drawing calls share and which is empty again one frame later. The last test times
 * DebugSlowDown by calling its OnFrame directly.
 */
#include <gtest/gtest.h>

#include "core/DebugDraw.h"
#include "core/DebugSlowDown.h"
#include "flight/Trajectory.h"
#include "platform/render/DebugLines.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

using DebugDrawTest = EngineTest;

// The two ends are compared separately, so a line drawn in the opposite direction fails.
void ExpectLine(const DebugLine& l, glm::vec3 from, glm::vec3 to) {
  EXPECT_NEAR(glm::distance(l.from, from), 0.0f, 1e-6f);
  EXPECT_NEAR(glm::distance(l.to, to), 0.0f, 1e-6f);
}

// The cross reaches 0.2 to each side of its centre, so x 1 gives 0.8 and 1.2. The square's second
// argument is the opposite corner, not a size: it runs from (0, 4) to (3, 1) and keeps the first
// corner's z of 5.
TEST_F(DebugDrawTest, ShapesAreTheirLinesForOneFrame) {
  const glm::vec4 red(1, 0, 0, 1);
  DebugDraw::Cross({1, 2, 3}, red);
  DebugDraw::Square({0, 4, 5}, {3, 1}, red);
  const auto& lines = DebugLines::Frame();
  ASSERT_EQ(lines.size(), 6u);
  ExpectLine(lines[0], {0.8f, 1.8f, 3}, {1.2f, 2.2f, 3});
  ExpectLine(lines[1], {0.8f, 2.2f, 3}, {1.2f, 1.8f, 3});
  ExpectLine(lines[2], {0, 4, 5}, {3, 4, 5});
  ExpectLine(lines[3], {3, 4, 5}, {3, 1, 5});
  ExpectLine(lines[4], {3, 1, 5}, {0, 1, 5});
  ExpectLine(lines[5], {0, 1, 5}, {0, 4, 5});
  EXPECT_EQ(lines[0].color, red);
  Frames(1);
  EXPECT_TRUE(DebugLines::Frame().empty());
}

TEST_F(DebugDrawTest, APathIsDrawnThroughItsPositionsAtEveryStep) {
  const Trajectory path({0, 10, 0}, {1, 0, 0}, 0.0f, {0, -10, 0});
  path.DebugDraw(0.1f, 0.02f, {0, 0, 1, 1});
  const auto& lines = DebugLines::Frame();
  // A length of 0.1 s in steps of 0.02 s gives 5 lines, each starting where the one before ended.
  ASSERT_EQ(lines.size(), 5u);
  for (size_t k = 0; k < lines.size(); ++k) {
    ExpectLine(lines[k], path.Position(0.02f * k), path.Position(0.02f * (k + 1)));
  }
}

TEST_F(DebugDrawTest, AFrameOfTheGameCannotGrowTheLinesWithoutEnd) {
  // The ten lines beyond the limit are dropped, so the count stops at MaxPerFrame.
  for (size_t i = 0; i < DebugLines::MaxPerFrame + 10; ++i) DebugLines::Add({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
  EXPECT_EQ(DebugLines::Frame().size(), DebugLines::MaxPerFrame);
}

TEST_F(DebugDrawTest, SlowDownHoldsAFrameForItsWaitAndNoWaitReturnsAtOnce) {
  Object* o = Object::Create("Slow");
  auto* slow = o->AddComponent<DebugSlowDown>();
  // A negative wait counts as none. The limit of 1 s is wide so that a slow machine still passes.
  for (float wait : {0.0f, -1.0f}) {
    slow->FrameWait = wait;
    const double start = Time::RealtimeSinceStartup();
    slow->OnFrame();
    EXPECT_LT(Time::RealtimeSinceStartup() - start, 1.0) << wait;
  }
  slow->FrameWait = 0.03f;
  const double start = Time::RealtimeSinceStartup();
  slow->OnFrame();
  EXPECT_GE(Time::RealtimeSinceStartup() - start, 0.03);
}

}  // namespace
}  // namespace quor::testing
