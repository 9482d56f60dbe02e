/*
 * Checks that an animation clip moves the objects of a loaded scene by the clock, stops on its
 * last pose, and can also pose them without playing. SetUp writes the clip before the scene that
 * names it and loads the scene last.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "support/EngineTest.h"

namespace quor::testing::animation {

class AnimationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Overlay("resources/anim/bob.json", R"({"Name": "bob", "Length": 1.0, "Curves": [
      {"Path": "Child", "Property": "position", "Keys": [{"Time": 0, "Value": [0, 0, 0]}, {"Time": 0.5, "Value": [0, 2, 0]}, {"Time": 1, "Value": [0, 0, 0]}]},
      {"Path": "", "Property": "rotation", "Keys": [{"Time": 0, "Value": [0, 0, 0]}, {"Time": 1, "Value": [0, 0, 90]}]}]})");
    // The child starts at (5, 5, 5), a position the clip never gives it, so finding it at the
    // origin proves that the clip has posed it.
    Scene("Anim", R"({"objects": [{"name": "Root", "components": [{"type": "quor.Animation", "Clips": ["anim/bob"]}],
      "children": [{"name": "Child", "position": [5, 5, 5]}]}]})");
    SceneManager::Get().LoadNow("Anim");
    root = Object::FindByName("Root");
    child = &root->GetTransform().Find("Child")->GetObject();
    anim = root->GetComponent<Animation>();
  }
  Object* root = nullptr;
  Object* child = nullptr;
  Animation* anim = nullptr;
};

TEST_F(AnimationTest, AClipPlaysOnGameTimeAndEndsOnItsLastPose) {
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->Play("bob"));
  EXPECT_EQ(child->GetTransform().LocalPosition(), glm::vec3(0, 0, 0)) << "posed at once";
  // At 60 frames per second this is halfway between the keys at 0 and 0.5, so y is half of 2.
  Frames(15);  // a quarter second
  EXPECT_NEAR(child->GetTransform().LocalPosition().y, 1.0f, 1e-4f);
  EXPECT_TRUE(anim->IsPlaying("bob"));
  // 75 frames make 1.25 s, past the clip's length of 1: y is back at 0 and z stays at 90 rather
  // than returning to the first key.
  Frames(60);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_NEAR(child->GetTransform().LocalPosition().y, 0.0f, 1e-6f);
  EXPECT_NEAR(root->GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(AnimationTest, SamplingPosesWithoutPlayingAndAnUnknownClipIsRefused) {
  EXPECT_TRUE(anim->SampleAt("bob", 0.5f));
  EXPECT_NEAR(child->GetTransform().LocalPosition().y, 2.0f, 1e-5f);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_FALSE(anim->Play("nope"));
  EXPECT_TRUE(log.Contains("No animation clip nope"));
}

}  // namespace quor::testing::animation
