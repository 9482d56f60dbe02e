/*
 * Checks rotation conversions and the transform hierarchy against hand-worked poses. The Euler
 * tests use the conversion functions alone; the others build small parent and child trees on the
 * engine fixture, change one transform and read the effect through another. Vectors are compared
 * by component with a small tolerance, since rotations leave rounding errors.
 */
#include <gtest/gtest.h>

#include "support/EngineTest.h"

namespace quor::testing::transforms {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(EulerTest, AnglesApplyAboutZThenXThenYAndComeBack) {
  // Rotating +z by 90 about y gives +x; tilting first about x by 90 makes +z point down.
  ExpectNear(EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
  // z first, then x: (90, 0, 90) takes +x to +z... through +y then tilted by x.
  ExpectNear(EulerToQuat({90, 0, 90}) * glm::vec3(1, 0, 0), {0, 0, 1});
  const glm::vec3 angles[] = {{10, 20, 30}, {350, 5, 270}, {45, 180, 0}, {0, 0, 0}};
  for (const auto& a : angles) {
    const glm::quat q = EulerToQuat(a);
    const glm::quat back = EulerToQuat(QuatToEuler(q));
    // Different angles can describe one rotation, so rotations are compared instead of angles. A
    // quaternion and its negative are also the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
  }
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, WorldPoseFollowsTheParentAndReparentingKeepsItOnRequest) {
  Object* parent = Object::Create("P");
  parent->GetTransform().SetPosition({10, 0, 0});
  parent->GetTransform().SetRotation(EulerToQuat({0, 0, 90}));
  parent->GetTransform().SetLocalScale(glm::vec3(2.0f));
  Object* child = Object::Create("C", &parent->GetTransform());
  child->GetTransform().SetLocalPosition({1, 0, 0});
  // The local (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees about z to (0, 2, 0), then moved
  // by the parent to (10, 2, 0).
  ExpectNear(child->GetTransform().Position(), {10, 2, 0});
  ExpectNear(child->GetTransform().Right(), {0, 1, 0});
  ExpectNear(parent->GetTransform().InverseTransformPoint({10, 2, 0}), {1, 0, 0});

  // The shift is along world axes. Along the turned parent's own x it would have moved the child
  // in y instead.
  parent->GetTransform().Translate({-10, 0, 0});
  ExpectNear(child->GetTransform().Position(), {0, 2, 0});  // children move with the parent

  child->GetTransform().SetParent(nullptr, true);
  ExpectNear(child->GetTransform().Position(), {0, 2, 0});
  ExpectNear(child->GetTransform().LossyScale(), {2, 2, 2});
  // Without a parent the local position equalled the world one, (0, 2, 0); passing false carries
  // those numbers over unchanged, so the world position moves.
  child->GetTransform().SetParent(&parent->GetTransform(), false);
  ExpectNear(child->GetTransform().LocalPosition(), {0, 2, 0});  // local pose kept
  EXPECT_EQ(parent->GetTransform().ChildCount(), 1u);
  EXPECT_EQ(&parent->GetTransform().Child(0), &child->GetTransform());
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
  Object* p = Object::Create("P");
  for (const char* n : {"a", "b", "c"}) Object::Create(n, &p->GetTransform());
  p->GetTransform().Find("c")->SetAsFirstSibling();
  std::string names;
  for (size_t i = 0; i < p->GetTransform().ChildCount(); ++i) names += p->GetTransform().Child(i).GetObject().Name();
  EXPECT_EQ(names, "cab");
  // With c moved to the front, a shifts from index 0 to 1.
  EXPECT_EQ(p->GetTransform().Find("a")->SiblingIndex(), 1);
}

}  // namespace quor::testing::transforms
