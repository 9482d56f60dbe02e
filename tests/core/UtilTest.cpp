/*
 * Checks small geometry and scene helpers: signed angles in a plane, layer changes down a
 * hierarchy, moves in world space, and the range in which a coin pays. The angle and range tests
 * are plain tables of cases. The hierarchy test needs live objects, so it runs on the EngineTest
 * fixture.
 */
#include <gtest/gtest.h>

#include "core/CoinRange.h"
#include "core/TransformExtensions.h"
#include "core/Util.h"
#include "support/EngineTest.h"

namespace quor::testing::util {

TEST(UtilTest, AngleInPlaneIsSignedByTheNormal) {
  struct Case {
    glm::vec3 a, b, n;
    float degrees;
  };
  // The sign follows the right-hand rule about n: x to y about +z is +90, the reverse -90. The
  // last normal has length 2, so its length must not affect the angle.
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 90.0f},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, -90.0f},
      {{0, 0, 1}, {1, 0, 0}, {0, 0, 1}, 0.0f},   // along the normal
      {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, 180.0f},
      {{1, 0, 5}, {0, 3, -2}, {0, 0, 2}, 90.0f},  // components along the normal drop out
  };
  for (const auto& c : cases) EXPECT_NEAR(Util::AngleInPlane(c.a, c.b, c.n), c.degrees, 1e-4f);
}

class UtilSceneTest : public EngineTest {};

TEST_F(UtilSceneTest, ChangeLayerReachesEveryDescendantAndAbsoluteTranslateMovesInWorldSpace) {
  Object* root = Object::Create("Root");
  root->GetTransform().SetLocalScale(glm::vec3(2.0f));
  Object* child = Object::Create("Child", &root->GetTransform());
  Object* grandchild = Object::Create("Grandchild", &child->GetTransform());
  Util::ChangeLayer(root->GetTransform(), 8);
  EXPECT_EQ(root->Layer(), 8);
  EXPECT_EQ(child->Layer(), 8);
  EXPECT_EQ(grandchild->Layer(), 8);

  // World x 10 under a scale of 2 is local 5. Moving by -3 in the world gives 7, local 3.5; a
  // local move would have ended at 2, world 4.
  grandchild->GetTransform().SetPosition({10, 0, 0});
  TransformExtensions::AbsoluteTranslate(grandchild->GetTransform(), -3, 1, 0);
  EXPECT_EQ(grandchild->GetTransform().Position(), glm::vec3(7, 1, 0));
  EXPECT_EQ(grandchild->GetTransform().LocalPosition(), glm::vec3(3.5f, 0.5f, 0)) << "the parent's scale is 2";
}

TEST(CoinRangeTest, PaysOnlyStrictlyInsideItsRange) {
  const CoinRange r{3, {0, 23}};
  const struct {
    float distance;
    bool pays;
  } cases[] = {{0.0f, false}, {0.5f, true}, {1.0f, true}, {22.9f, true}, {23.0f, false}, {-0.5f, false}};
  for (const auto& c : cases) EXPECT_EQ(r.Contains(c.distance), c.pays) << c.distance;
}

}  // namespace quor::testing::util
