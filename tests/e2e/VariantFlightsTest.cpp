#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <typeinfo>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "flight/LanderDiscrete.h"
#include "flight/LanderKite.h"
#include "flight/LanderRagdoll.h"
#include "flight/LanderRotateRocket.h"
#include "flight/LanderUnstable.h"
#include "platform/input/InputInjection.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Physics.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"

namespace quor::testing::variantflights {

// Each control style flown by the roster character that has it, in the real game headless.
class VariantFlightsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SaveGame::Forget();
  }
  Lander& lander() { return *Game::Instance().CurrentLander; }

  void Play(const std::string& id) {
    SaveGame::Instance().SetCharacterOwned(id, true);
    Game::Instance().LoadCharacter(id);
    for (int i = 0; i < 180 && !(SaveGame::Instance().CurrentCharacter() == id && Game::Instance().Ready); ++i) {
      Frames(1);
      LetJobsCatchUp();
    }
    WithoutStartTutorial();
    Frames(20);
  }
  static void Hold(std::initializer_list<KeyCode> keys, bool down) {
    for (KeyCode k : keys) down ? InputInjection::KeyDown(k) : InputInjection::KeyUp(k);
  }
};

TEST_F(VariantFlightsTest, EveryStyleTakesOffAndFliesAndTheRagdollsGravityGoesWithIt) {
  float projectGravity = 0.0f;  // read once the game has booted
  struct Case {
    const char* id;
    std::function<bool(Lander&)> is;
    float gravity;  // as a share of the project's
  };
  const Case cases[] = {
      {"Mimo", [](Lander& l) { return dynamic_cast<LanderDiscrete*>(&l) != nullptr; }, 1.0f},
      {"Pirrow", [](Lander& l) { return dynamic_cast<LanderKite*>(&l) != nullptr; }, 1.0f},
      {"Creature", [](Lander& l) { return dynamic_cast<LanderRagdoll*>(&l) != nullptr; }, LanderRagdoll::GravityRatio},
      {"Glimo", [](Lander& l) { return dynamic_cast<LanderUnstable*>(&l) != nullptr; }, 1.0f},
      {"Falcon9", [](Lander& l) { return dynamic_cast<LanderRotateRocket*>(&l) != nullptr; }, 1.0f},
      {"Max", [](Lander& l) { return typeid(l) == typeid(Lander); }, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Each from a fresh start, resting on its platform as a player who picks it finds it.
    TearDown();
    SetUp();
    ASSERT_GT(BootFromSplash(engine()), 0);
    if (projectGravity == 0.0f) projectGravity = Physics::Gravity().y;
    ASSERT_LT(projectGravity, 0.0f);
    Play(c.id);
    ASSERT_EQ(SaveGame::Instance().CurrentCharacter(), c.id);
    ASSERT_TRUE(c.is(lander()));
    EXPECT_NEAR(Physics::Gravity().y, projectGravity * c.gravity, 1e-4f)
        << "the ragdoll flies lighter; every other character under the project's gravity";
    const glm::vec3 start = lander().GetTransform().Position();
    // Take off, then both sides for a while (the kite spins up on one side).
    // A tap as a finger gives it: a few frames, so that a physics step sees it too.
    Hold({KeyCode::RightArrow}, true);
    Frames(5);
    Hold({KeyCode::RightArrow}, false);
    Frames(1);
    const bool kite = dynamic_cast<LanderKite*>(&lander()) != nullptr;
    if (kite) Hold({KeyCode::RightArrow}, true);
    else Hold({KeyCode::LeftArrow, KeyCode::RightArrow}, true);
    float farthest = 0.0f;
    for (int frame = 0; frame < 240 && farthest <= 1.0f && !lander().IsDead; ++frame) {
      Frames(1);
      farthest = std::max(farthest, glm::distance(lander().GetTransform().Position(), start));
    }
    Hold({KeyCode::LeftArrow, KeyCode::RightArrow}, false);
    EXPECT_GT(farthest, 1.0f) << "it left its platform";
    if (c.gravity != 1.0f) {
      // The figure's limbs hang from its body by their joints.
      int joints = 0;
      for (auto* j : lander().GetObject().GetComponentsInChildren<CharacterJoint>(true)) joints += j->IsHolding() ? 1 : 0;
      EXPECT_GE(joints, 4);
    }
    EXPECT_EQ(log.Errors(), 0);
  }
  // The ragdoll's gravity goes when another character comes.
  Play("Creature");
  ASSERT_NEAR(Physics::Gravity().y, projectGravity * LanderRagdoll::GravityRatio, 1e-4f);
  Play("Max");
  EXPECT_NEAR(Physics::Gravity().y, projectGravity, 1e-4f);
}

TEST_F(VariantFlightsTest, AHeadTurnsItsFaceTowardTheNextPlatform) {
  ASSERT_GT(BootFromSplash(engine()), 0);
  Play("Borvo");
  ASSERT_EQ(SaveGame::Instance().CurrentCharacter(), "Borvo");
  Transform* head = lander().MeshObject->GetTransform().Find("HeadPivot/Head");
  ASSERT_NE(head, nullptr);
  Transform* eye = head->Find("LeftEye");
  ASSERT_NE(eye, nullptr) << "the eyes ride on the head";
  Frames(5);
  const glm::vec3 face = head->Rotation() * glm::vec3(0, 0, -1);
  EXPECT_GT(face.x, 0.3f) << "the next platform lies to the right";
  EXPECT_LT(face.z, -0.5f) << "still mostly toward the camera";
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace quor::testing::variantflights
